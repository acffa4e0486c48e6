/*
 * Checks how playback calls on a client turn into labelled beacons, and how an audience panel is
 * told which seconds were viewed. The first two tests ask ClipLabels directly, without a client;
 * the others start a player, set media, fire av events and compare what sent() returns, in order.
 * A call to sent() hands over the beacons that arrived since the previous call, so each
 * expectation covers one stretch of a test. Media has to be set before it is played and ended
 * before it is replaced during play. The panel tests read the "/viewing" reports, with the other
 * reporter switched off.
 */
#include "analytics-client/ClientFixture.h"
#include "analytics-client/delegate/ClipLabels.h"

namespace vantra {
namespace {

using enum ConsumptionMode;

// For on-demand media a version id wins over a clip id, a clip id over an episode id, and a vpid
// over a service id. Having no more than a vpid or a service id sets ambig_ci to 1. A malformed id
// such as "a b" is passed over: the service id takes its place and version_id reads invalid-data,
// but the clip does not count as ambiguous. Live media goes by its service id until it is
// enriched, after which the version id leads; an unenriched version id standing alone gets the
// prefix "unverified_".
TEST(ClipLabelsTest, NameTheMostTellingIdAndSayWhenItIsAmbiguous) {
    const struct {
        // Stays empty in the last case alone, where the labels derived from the mode come out as
        // invalid-data.
        std::optional<ConsumptionMode> mode;
        bool enriched = false;
        OptionalText version, clip, episode, vpid, service;
        // Holds just the labels a case is about; further labels on the clip do not make it fail.
        Labels labels;
    } cases[] = {
        {.mode = ON_DEMAND,
         .version = "v",
         .clip = "c",
         .labels = {{"ns_st_ci", "v"},
                    {"clip_id", "c"},
                    {"service_id", ""},
                    {"ambig_ci", ""},
                    {"ns_st_ty", "vod"},
                    {"qrb_st_lod", "on-demand"},
                    {"qrb_st_ret", "stream"},
                    {"qrb_st_med", "video"},
                    {"ns_st_cl", "0"},
                    {"ns_st_br", ""}}},
        {.mode = DOWNLOAD, .clip = "c", .episode = "e", .labels = {{"ns_st_ci", "c"}, {"qrb_st_ret", "download"}}},
        {.mode = ON_DEMAND, .vpid = "p", .service = "s", .labels = {{"ns_st_ci", "p"}, {"ambig_ci", "1"}}},
        {.mode = ON_DEMAND, .service = "s", .labels = {{"ns_st_ci", "s"}, {"ambig_ci", "1"}}},
        {.mode = ON_DEMAND,
         .version = "a b",
         .service = "s",
         .labels = {{"ns_st_ci", "s"}, {"version_id", "invalid-data"}, {"ambig_ci", ""}}},
        {.mode = LIVE,
         .version = "v",
         .service = "s",
         .labels = {{"ns_st_ci", "s"}, {"ambig_ci", ""}, {"ns_st_li", "1"}, {"pvs_enriched", "false"}}},
        {.mode = LIVE, .version = "v", .labels = {{"ns_st_ci", "unverified_v"}, {"ambig_ci", "1"}}},
        {.mode = LIVE,
         .enriched = true,
         .version = "v",
         .service = "s",
         .labels = {{"ns_st_ci", "v"}, {"ambig_ci", ""}, {"ns_st_li", ""}, {"ns_st_ty", "live"}}},
        {.labels = {{"ns_st_ci", "invalid-data"},
                    {"ambig_ci", "1"},
                    {"ns_st_ty", "invalid-data"},
                    {"qrb_st_ret", "invalid-data"}}},
    };
    for (const auto& each : cases) {
        Media media(MediaAvType::VIDEO, each.mode);
        media.isPvsEnriched = each.enriched;
        // A setter is called only for an id the case supplies, so the rest of the media stays as
        // constructed. The void() gives both branches of the conditional the same type.
        const auto set = [&](auto setter, const OptionalText& id) { id ? (media.*setter)(id) : void(); };
        set(&Media::setVersionId, each.version);
        set(&Media::setClipId, each.clip);
        set(&Media::setEpisodeId, each.episode);
        set(&Media::setVpId, each.vpid);
        set(&Media::setServiceId, each.service);
        EXPECT_THAT(ClipLabels::forClip(media), Carries(each.labels));
    }
}

// The rate is multiplied by 1000 in signed 32-bit arithmetic. 2147483 gives 2147483000, just below
// the limit of 2147483647; 2147484 gives 2147484000, which less 4294967296 is -2147483296.
TEST(ClipLabelsTest, TheBitRateWrapsRoundAt32Bits) {
    EXPECT_EQ(ClipLabels::bitrateText(2'147'483), "2147483000");
    EXPECT_EQ(ClipLabels::bitrateText(2'147'484), "-2147483296");
}

class StreamingTest : public ClientFixture {
protected:
    // Setting media reports nothing by itself, but it ends an earlier item that has not been ended
    // yet.
    void watch(const std::string& version) { client->setMedia(makeVideo(ON_DEMAND, &Media::setVersionId, version)); }
};

// Length, bit rate and window state are set before the first play because the play beacon carries
// them: 90.7 ms is cut to 90, 500 becomes 500000 and RESIZED is written as "norm".
TEST_F(StreamingTest, ReportsEachPlaybackEvent) {
    startPlayer();
    watch("v1");
    client->setPlayerWindowState(WindowState::RESIZED);
    client->setMediaLength(Milliseconds(90.7));
    client->setMediaBitrate(500);
    client->avPlayEvent(0s, {{"own", "1"}});
    // The caller's own label goes out with the play beacon but is missing from the buffer beacon,
    // which has no vantra_event either.
    client->avBufferEvent(1s, {{"own", "1"}});
    // Rewinding is reported as a pause; ns_st_ui tells it from a real one and ffrw_rate carries
    // the speed.
    client->avRewindEvent(2s, 4);
    client->avFastForwardEvent(3s, 8);
    client->avSeekEvent(4s);
    client->avUserActionEvent("share", "mail", 5s);
    client->avPauseEvent(6s);
    client->avEndEvent(7s);

    EXPECT_THAT(
        sent(),
        ElementsAre(
            Carries({{"ns_st_ev", "play"},
                     {"vantra_event", "avPlay"},
                     {"own", "1"},
                     {"ns_st_pl", "v1"},
                     {"ns_st_cn", "1"},
                     {"ns_st_cl", "90"},
                     {"ns_st_br", "500000"},
                     {"ns_st_mp", "my-player"},
                     {"ns_st_ws", "norm"},
                     {"name", "player.page"},
                     {"pvs_enabled", "false"}}),
            Carries({{"ns_st_ev", "buffer"}, {"vantra_event", ""}, {"own", ""}, {"m_position_ms", "1000"}}),
            Carries({{"ns_st_ev", "pause"}, {"vantra_event", "avRW"}, {"ns_st_ui", "rewind"}, {"ffrw_rate", "4"}}),
            Carries({{"vantra_event", "avFF"}, {"ns_st_ui", "fastforward"}, {"ffrw_rate", "8"}}),
            Carries({{"vantra_event", "avSeek"}, {"ns_st_ui", "seek"}}),
            Carries({{"ns_st_ev", "share"}, {"vantra_event", "avUserAct"}, {"action_name", "mail"}}),
            Carries({{"vantra_event", "avPause"}}),
            Carries({{"ns_st_ev", "end"}, {"ns_st_pe", "1"}, {"m_position_ms", "7000"}})));
    // The end has finished this media, so a further play is refused until media is set again.
    EXPECT_THROW(client->avPlayEvent(0s), IllegalOperationError);
}

// Paused media is ended quietly when its successor is set, and the successor counts its clips from
// 1 again.
TEST_F(StreamingTest, NewMediaEndsTheOldWhetherPausedOrPlaying) {
    startPlayer();
    watch("v1");
    client->avPauseEvent(5s);
    watch("v2");
    client->avPlayEvent(1s);

    // Replacing media that is still playing is refused with a message, yet the end of v2 is sent
    // all the same. It carries position 0, not the 1 s at which v2 was played.
    EXPECT_EQ(refusalOf([&] { watch("v3"); }), "You should call avEndEvent before setting or clearing media");
    EXPECT_THAT(sent(),
                ElementsAre(Carries({{"ns_st_ev", "pause"}}), Carries({{"ns_st_ev", "end"}, {"ns_st_ci", "v1"}}),
                            Carries({{"ns_st_ev", "play"}, {"ns_st_ci", "v2"}, {"ns_st_cn", "1"}}),
                            Carries({{"ns_st_ev", "end"}, {"ns_st_ci", "v2"}, {"m_position_ms", "0"}})));
}

// A view sent before playback is held and goes out ahead of the play beacon. The switch to OFFLINE
// has no effect, which the arrival of the end beacon confirms. After the end, beacons are held
// again until the cache is flushed.
TEST_F(StreamingTest, TheNonAvCacheModeSendsOnlyFromPlayToEnd) {
    startPlayer({{"cache_mode", "non-av"}});
    client->viewEvent("before");
    EXPECT_THAT(sent(), IsEmpty());

    watch("v1");
    client->avPlayEvent(0s);
    client->setCacheMode(VantraCacheMode::OFFLINE);  // ignored while playing
    client->avEndEvent(1s);
    client->viewEvent("after");
    EXPECT_THAT(sent(), ElementsAre(Carries({{"m_type", "view"}}), Carries({{"ns_st_ev", "play"}}),
                                    Carries({{"ns_st_ev", "end"}})));

    client->flushCache();
    EXPECT_THAT(sent(), ElementsAre(Carries({{"name", "after.page"}})));
}

class AudiencePanelTest : public StreamingTest {
protected:
    // The values of ai and trace are passed through unchanged and come back as labels of the
    // report that opens a stream.
    const Config panelOnly{{"barb.enabled", "true"}, {"comscore.enabled", "false"}, {"ai", "device7"}, {"trace", "t"}};

    /// The sensor samples on the second; the extra quarter keeps the playhead clear of it.
    void playFor(std::chrono::seconds time) {
        // The client is left playing, so the caller chooses whether a pause, the background or an
        // end comes next.
        client->avPlayEvent(0s);
        run.wait(time + 0.25s);
    }
};

TEST_F(AudiencePanelTest, OneStreamFollowsAnOnDemandPlayerThroughASeek) {
    startPlayer(panelOnly);
    watch("v1");
    // The report gives whole seconds: 90500 ms becomes an m_duration of 90.
    client->setMediaLength(90500ms);
    client->avPlayEvent(0s);
    // Moving from 0 to 1 and 2 makes one viewed range, 0-2. The jump to 40 starts a second, which
    // 41 extends to 40-41.
    for (const auto position : {1s, 2s, 40s, 41s}) {
        player->position = position;
        run.wait(1s);
        // Pausing and resuming at every position must not split an on-demand stream: one open and
        // one stopped report are expected for the whole run.
        client->avPauseEvent(position);
        client->avPlayEvent(position);
    }
    client->avEndEvent(41s);

    EXPECT_THAT(sent("/viewing"), ElementsAre(Carries({{"m_state", "open"},
                                                       {"m_site", "dirudavez"},
                                                       {"stream", "od"},
                                                       {"cq", "v1"},
                                                       {"ai", "device7"},
                                                       {"trace", "t"},
                                                       {"m_duration", "90"},
                                                       {"m_player", "my-player"}}),
                                              Carries({{"m_state", "stopped"}, {"m_viewed", "0-2,40-41"}})));
}

// The ranges count seconds played, as live media has no position of its own here. Two seconds give
// 0-2; the pause closes that stream, so the next three give 0-3. Going to the background closes it
// too, but the two seconds after it continue the count as 3-5.
TEST_F(AudiencePanelTest, ALiveStreamStartsFromNothingAfterAPauseButNotAfterTheBackground) {
    startPlayer(panelOnly);
    client->appForegrounded();
    client->setMedia(makeVideo(LIVE, &Media::setServiceId, "one"));
    playFor(2s);
    client->avPauseEvent(0s);
    playFor(3s);
    client->appBackgrounded();
    // These ten seconds are in no range, so time in the background does not count as viewed.
    run.wait(10s);
    playFor(2s);
    client->avEndEvent(0s);

    auto reports = sent("/viewing");
    // Leaves the closing reports, which hold the viewed ranges. at() throws if a report lacks
    // m_state, so such a report fails the test instead of slipping through.
    std::erase_if(reports, [](const auto& report) { return report.at("m_state") != "stopped"; });
    EXPECT_THAT(reports, ElementsAre(Carries({{"stream", "live/one"}, {"cq", ""}, {"m_viewed", "0-2"}}),
                                     Carries({{"m_viewed", "0-3"}}), Carries({{"m_viewed", "3-5"}})));
}

TEST_F(AudiencePanelTest, NothingIsReportedWithoutWhatThePanelNeeds) {
    // This client has a counter name but no player details, and therefore refuses media before
    // anything can be played.
    client = makeClient(panelOnly);
    client->setCounterName("player");
    EXPECT_EQ(refusalOf([&] { watch("v1"); }), "player version must be set first");

    startPlayer(panelOnly);
    // Audio without any id plays and ends with neither a refusal nor a report.
    client->setMedia(std::make_shared<Media>(MediaAvType::AUDIO, ON_DEMAND));
    client->avPlayEvent(0s);
    client->avEndEvent(0s);
    client->setCacheMode(VantraCacheMode::ALL);
    watch("v1");
    EXPECT_EQ(refusalOf([&] { client->avPlayEvent(0s); }),
              "BARB reporting for this stream (in full) disabled due to cache mode");
    // The refused play opened no stream, so the end finds none to close and is refused as well.
    EXPECT_EQ(refusalOf([&] { client->avEndEvent(0s); }), "asked to end a spring stream object that doesn't exist");
    EXPECT_THAT(sent("/viewing"), IsEmpty());
}

}  // namespace
}  // namespace vantra
