/*
 * Checks which TKC host is chosen, which id is read from the page's cookies, and how both shape
 * the analytics address. A forced domain goes before the page's own, and cookies count only if the
 * page is on the chosen domain.
 */
#include "analytics-client/util/TKCHelper.h"

#include "analytics-client/ClientFixture.h"

namespace vantra {
namespace {

constexpr char HOME[] = "tkc.qrb-home.invalid";
constexpr char WORLD[] = "tkc.qrb-world.invalid";

TEST(TKCHelperTest, TakesTheIdOnlyFromAPageOfTheChosenDomain) {
    // The s1 cookie is a fallback for the home domain: it is used when ckpf_tkcid is missing, or
    // when a later ckpf_tkcid without a value cancels the first. An unknown forced value such as
    // "other" leaves the choice to the page.
    const struct {
        OptionalText pageHost;
        const char* cookies;
        const char* forced;
        const char* host;
        const char* id;
    } cases[] = {
        {std::nullopt, "", "", WORLD, ""},
        {std::nullopt, "", ".co.uk", HOME, ""},
        {"www.qrb-home.invalid", "s1=old; ckpf_tkcid = a=b ", "", HOME, "a=b"},
        {"www.qrb-home.invalid", "ckpf_tkcid=x; s1=old; ckpf_tkcid", "", HOME, "old"},
        {"www.qrb-home.invalid", "ckpf_tkcid=x", ".com", WORLD, ""},
        {"www.qrb-world.invalid", "ckpf_tkcid=x", "other", WORLD, "x"},
        {"www.qrb-world.invalid", "s1=old", "", WORLD, ""},
    };
    const test::TestRun run(withBuiltInSettings());
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.cookies << " " << each.forced);
        // Cases without a page have to come first, as nothing here closes a page once it is open.
        if (each.pageHost) {
            FakePage::open("http:", *each.pageHost, each.cookies);
        }
        TKCHelper helper({.forceQRBHost = each.forced});
        EXPECT_EQ(helper.getTKCHostname(), each.host);
        EXPECT_EQ(helper.getCookieId(), each.id);
    }
}

TEST(TKCHelperTest, PutsAValidIdIntoTheLocationEncoded) {
    const test::TestRun run(withBuiltInSettings());
    TKCHelper helper({.alwaysUseHttps = true});

    EXPECT_EQ(helper.getAnalyticsLocation("?x=1", "a&b#c").href,
              "http://collect.measure.invalid/p?ns_alias=a%26b%23c&x=1");
    // The id is encoded in the address alone; tkcId returns it as given.
    EXPECT_EQ(helper.getAnalyticsLocation("", "a&b").tkcId, "a&b");
    // An id with a blank is invalid, so the address leads to the TKC host and keeps the query.
    EXPECT_EQ(helper.getAnalyticsLocation("?x=1", "a b").href, "http://tkc.qrb-world.invalid/?x=1");
    // An ns_alias already in the query does the job of an id.
    EXPECT_EQ(helper.getAnalyticsLocation("?ns_alias=z").href, "http://collect.measure.invalid/p?ns_alias=z");

    // From here on a page is open: its cookie supplies the id, and its https: scheme selects the
    // secure host.
    FakePage::open("https:", "qrb-world.invalid", "ckpf_tkcid=me");
    EXPECT_EQ(helper.getAnalyticsLocation().href, "https://secure.measure.invalid/p?ns_alias=me");
}

}  // namespace
}  // namespace vantra
