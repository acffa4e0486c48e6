/*
 * Checks how a client is configured, what it refuses and what it sends. The set-up tests need no
 * collector: they compare the text of refusals, or look at the application tag, which clients
 * share and which keeps its state after a client is gone. The tests on the client fixture go
 * further and compare the beacons that really arrive, in their order.
 */
#include "analytics-client/ClientFixture.h"
#include "analytics-client/delegate/CSAppTag.h"
#include "analytics-client/factory/DefaultDelegateFactory.h"

namespace vantra {
namespace {

using platform::ApplicationTag;

class ClientSetUpTest : public testing::Test {
protected:
    test::TestRun run{withBuiltInSettings()};
};

TEST_F(ClientSetUpTest, ChecksItsConfigurationInDebugModeOnly) {
    // Each entry is laid over the debug configuration of `makeClient`. The first has two bad
    // values and shows that the enabled flag is checked before the cache mode. "2x" still counts
    // as debug mode, whereas "abc" turns it off, so the bad host beside it passes.
    const std::pair<Config, const char*> cases[] = {
        {{{"enabled", "yes"}, {"cache_mode", "x"}}, "Vantra enabled flag must be 'true' or 'false'. Not valid: 'yes'"},
        {{{"cache_mode", "OFFLINE"}}, "Invalid configuration for VantraConfigKeys.VANTRA_CACHE_MODE: 'OFFLINE'"},
        {{{"use_tkc", "1"}, {"debug", "2x"}}, "'Use TKC' must be true or false. Not valid: '1'"},
        {{{"tkc_hostname", ".org"}}, "TKC_HOSTNAME must be one of .com, .co.uk or null: '.org'"},
        {{{"comscore.host", "other"}}, "Invalid configuration for VantraConfigKeys.COMSCORE_HOST: 'other'"},
        {{{"comscore.site", "   "}}, "Invalid configuration for VantraConfigKeys.COMSCORE_SITE: '   '"},
        {{{"reporting_profile", "unknown"}}, "nothing"},
        {{{"debug", "abc"}, {"comscore.host", "other"}}, "nothing"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(refusalOf([&] { makeClient(each.first); }), each.second);
    }
    // Outside debug mode a bad cache mode is left unset instead of being reported.
    EXPECT_EQ(makeClient({{"debug", "0"}, {"cache_mode", "x"}})->getCacheMode(), std::nullopt);
}

TEST_F(ClientSetUpTest, CleansOrRefusesTheApplicationName) {
    // Builds the client directly, not through `makeClient`, so that the name and the context can
    // be bad too.
    const auto build = [](const OptionalText& name, const char* debug, Context context = &platform::Stage::inst()) {
        return refusalOf([&] { VantraClient(name, ApplicationType::WEB, "start", context, {{"debug", debug}}); });
    };
    EXPECT_EQ(build("  ", "1"), "Invalid application name: '  '");
    EXPECT_EQ(build(std::nullopt, "1"), "Application name cannot be null or empty. Not valid: 'null'");
    EXPECT_EQ(build("app", "1", nullptr), "Application context cannot be null 'null'");
    // Has to be the last build, since the next line reads the name that it left in the shared tag.
    // Blanks and signs between the words become one underscore, and those at the ends go.
    EXPECT_EQ(build(" My App!!_ 2 ", "0"), "nothing");
    EXPECT_EQ(ApplicationTag::inst().getAppName(), "My_App_2");
}

TEST_F(ClientSetUpTest, ChoosesTheBeaconAddressAndTheAccount) {
    // The cases start from the host that `makeClient` sets. Emptying it changes the address and
    // leaves no account, unless the profile brings its own. A device id together with a customer
    // id gives the usual address in spite of "use_tkc". In test mode the address is the test URL
    // with a path added, and the real one travels as a label.
    const struct {
        Config config;
        const char* address;
        const char* account;
        Labels labels;
    } cases[] = {
        {{}, "https://secure.measure.invalid/p?", "10000001", {{"ns_site", "qrb"}, {"ns_alias", ""}, {"trace", ""}}},
        {{{"comscore.host", ""}}, "https://stats.qrb-home.invalid/qrb/qrb/s", "", {{"ns_site", ""}}},
        {{{"comscore.host", ""}, {"reporting_profile", "OSTRUM"}}, "https://secure.measure.invalid/p?", "10000002", {}},
        {{{"use_tkc", "true"}}, "http://tkc.qrb-home.invalid/", "10000001", {{"ns_alias", ""}}},
        {{{"use_tkc", "true"}, {"device_id", "d1"}, {"comscore.customer_id", "7"}},
         "https://secure.measure.invalid/p?",
         "7",
         {{"ns_alias", "d1"}}},
        {{{"test.enabled", "true"}, {"test.url", "http://t.invalid"}},
         "http://t.invalid/comscore",
         "10000001",
         {{"comscore_endpoint", "https://secure.measure.invalid/p?"}}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::PrintToString(each.config));
        // The application tag is shared, so labels or an account left by the case before could
        // otherwise decide this one.
        run.restart();
        // The client is gone at the end of this line; the checks read what it left in the tag.
        makeClient(each.config);
        EXPECT_EQ(ApplicationTag::inst().getPixelURL(), each.address);
        EXPECT_EQ(ApplicationTag::inst().getCustomerC2(), each.account);
        EXPECT_THAT(ApplicationTag::inst().labels(), Carries(each.labels));
    }
}

TEST_F(ClientSetUpTest, TheFactoryLeavesOutOrReportsALibraryOfAnotherVersion) {
    // Differs from the usual tag in its version alone, which is enough for the factory to reject
    // it.
    struct OldTag : CSAppTag {
        std::string getVersion() const override { return "2.0"; }
    };
    struct Factory : DefaultDelegateFactory {
        std::unique_ptr<CSAppTag> createAppTag() const override { return std::make_unique<OldTag>(); }
    } factory;
    // Here "1x" does not count as debug mode, unlike "2x" in the client's own check, so the old
    // library is left out in silence.
    Config config{{"enabled", "true"}, {"comscore.enabled", "true"}, {"barb.enabled", "true"}, {"debug", "1x"}};

    EXPECT_THAT(factory.getDelegates({}, config), ElementsAre(testing::Key("spring")));
    config["debug"] = "1";
    EXPECT_EQ(refusalOf([&] { factory.getDelegates({}, config); }),
              "Unsupported version (2.0) of comscore lib on classpath");
    // The flag must be exactly "true". The old library and debug mode are still in place, so the
    // empty result also shows that the flag is looked at before the version is reported.
    config["enabled"] = "TRUE";
    EXPECT_THAT(factory.getDelegates({}, config), IsEmpty());
}

TEST_F(ClientSetUpTest, RefusesMisuseAloudOnlyInDebugMode) {
    using Step = std::function<void(VantraClient&)>;
    // Sets the counter name first, as `setMedia` demands, and returns the client so that a step
    // can go on with the call under test.
    const auto withMedia = [](VantraClient& client, ConsumptionMode mode) -> VantraClient& {
        client.setCounterName("player");
        client.setMedia(makeVideo(mode, &Media::setServiceId, "one"));
        return client;
    };
    // Each step comes with its refusal in debug mode. A new client already counts as backgrounded,
    // so the first step is refused at once, and of two foregroundings the second is. Live media
    // takes no length but zero, and a download none of zero. The last step shows that a pause
    // without media is accepted, though a play is not.
    const std::pair<Step, const char*> cases[] = {
        {[](auto& client) { client.appBackgrounded(); }, "Application has already been backgrounded."},
        {[](auto& client) { client.appForegrounded(), client.appForegrounded(); },
         "Application has already been foregrounded."},
        {[](auto& client) { client.userActionEvent("a", "b"); },
         "userActionEvent not avalable before a call to viewEvent (to set counter name)."},
        {[](auto& client) { client.setPlayerWindowState({}); }, "Player window state cannot be null: 'null'"},
        {[](auto& client) { client.setPlayerVolume(101); },
         "Player volume must be between 0 and 100. Not valid: '101'"},
        {[](auto& client) { client.setMedia(nullptr); }, "ViewEvent() must be called before setting Media."},
        {[](auto& client) { client.setMediaBitrate(0); }, "Bitrate value must be greater than zero. Not valid: '0'"},
        {[](auto& client) { client.setMediaLength(1s); }, "setMedia must be called prior to this method"},
        {[](auto& client) { client.avPlayEvent(0s); }, "setMedia() must be called prior to this method"},
        {[&](auto& client) { withMedia(client, ConsumptionMode::LIVE).setMediaLength(1s); },
         "Length should be set to zero prior to passing the media object to Vantra for live media"},
        {[&](auto& client) { withMedia(client, ConsumptionMode::DOWNLOAD).setMediaLength(0s); },
         "Length must be greater than zero for on-demand media. Not valid: '0'"},
        {[](auto& client) { client.setPlayerDelegate(std::make_shared<FakePlayer>()), client.avPauseEvent(0s); },
         "nothing"},
    };
    for (const auto& each : cases) {
        // A new client for each run keeps one step's state from the next. The temporary lives
        // until the step has returned.
        EXPECT_EQ(refusalOf([&] { each.first(*makeClient()); }), each.second);
        // The same misuse must pass without a word when debug mode is off.
        EXPECT_EQ(refusalOf([&] { each.first(*makeClient({{"debug", "0"}})); }), "nothing");
    }
}

TEST_F(ClientSetUpTest, KeepsPersistentLabelsCleanAndCurrent) {
    const auto client = makeClient();
    // A reference, so the later checks see the labels as they are by then.
    const auto& labels = ApplicationTag::inst().labels();
    // Names and values are both cleaned: "App Name" becomes app_name, and "My_App" becomes my-app.
    client->addLabels({{"App Name", "My_App"}, {"blank", " "}, {"!", "x"}, {"stays", "1"}, {"goes", "1"}});
    // An entry with an empty value removes nothing, so "stays" keeps its 1. The single removal
    // below cleans its name first, and " GOES " finds "goes".
    client->removeLabels({{"stays", ""}});
    client->removeLabel(" GOES ");
    // The state takes no free text, and "Free" turns into "invalid-data"; the availability is
    // merely trimmed.
    client->addManagedLabel(ManagedLabel::VODLARK_STATE, "Free");
    client->addManagedLabel(ManagedLabel::VODLARK_AVAIL, " soon ");
    client->setLoggedInToQRBId("H 1");
    client->setCookiePolicy("110");
    // Too short to be a policy, so the labels of "110" must remain.
    client->setCookiePolicy("ab");
    EXPECT_THAT(labels, Carries({{"app_name", "my-app"},
                                 {"blank", ""},
                                 {"stays", "1"},
                                 {"goes", ""},
                                 {"vodlark_state", "invalid-data"},
                                 {"vodlark_avail", "soon"},
                                 {"qrb_identity", "1"},
                                 {"qrb_hid", "H 1"},
                                 {"qrb_mc", "ad1ps1pf0"},
                                 {"ns_nc", "1"}}));

    client->setLoggedOutOfQRBId();
    // The first three characters fill the places after ad, ps and pf, and the fourth is dropped:
    // "x123" gives adxps1pf2.
    client->setCookiePolicy("x123");
    EXPECT_THAT(labels, Carries({{"qrb_identity", ""}, {"qrb_hid", ""}, {"qrb_mc", "adxps1pf2"}, {"ns_nc", ""}}));
}

using VantraClientTest = ClientFixture;

TEST_F(VantraClientTest, AnActionCarriesTheLastPagesCounterOrItsOwn) {
    client = makeClient();
    // Not const, because the call writes the cleaned name back into it, which is checked below.
    Labels named{{"name", "Early Bird"}};
    // Allowed before the first view since it brings its own name; it goes out as a hidden event.
    client->userActionEvent("Tap", "Go", named);
    client->viewEvent("One", {{"Own Key", "a|b"}});
    client->userActionEvent("tap", "next");
    // Sends no beacon, which is why five calls are followed by four beacons. Nor may a label given
    // to one event show up in the next.
    client->errorEvent(std::runtime_error("unsent"));
    client->viewEvent("two");

    EXPECT_EQ(named["name"], "early_bird.page");
    EXPECT_THAT(
        sent(),
        ElementsAre(
            Carries({{"m_type", "hidden"}, {"name", "early_bird.page"}, {"action_type", "Tap"}, {"action_name", "Go"}}),
            Carries({{"m_type", "view"},
                     {"vantra_event", "view"},
                     {"name", "one.page"},
                     {"own_key", "a!b"},
                     {"qrb_st_or", "landscape"}}),
            Carries({{"vantra_event", "userAct"}, {"name", "one.page"}, {"own_key", ""}}),
            Carries({{"name", "two.page"}, {"action_type", ""}})));
}

TEST_F(VantraClientTest, APageWhoseUserHasOptedOutGetsNoAudienceSensor) {
    // Opened before the client is made, so that the cookie is there from the start.
    FakePage::open("https:", "qrb-home.invalid", "ckns_policy=110");
    startPlayer({{"barb.enabled", "true"}});
    client->setMedia(makeVideo(ConsumptionMode::ON_DEMAND, &Media::setVersionId, "v1"));
    client->avPlayEvent(0s);

    // The play is still measured, marked with ns_nc, but the sensor's path stays empty although
    // the configuration enables it.
    EXPECT_THAT(sent(), ElementsAre(Carries({{"ns_nc", "1"}})));
    EXPECT_THAT(sent("/viewing"), IsEmpty());
}

}  // namespace
}  // namespace vantra
