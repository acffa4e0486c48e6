/*
 * Parses small documents, many built by documentWith under a plain root, and checks the switches,
 * versions and disk verdict read from them. What depends on the device goes through a TestRun. The
 * last test saves twice, the second time with no room left, and restarts the run before it reads
 * the saved copy.
 */
#include "assets/ConfigDocument.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "platform/runtime/Files.h"
#include "support/TestRun.h"

namespace qm {
namespace {

ConfigDocument documentWith(const std::string& children) {
    return ConfigDocument::parse("<xml>" + children + "</xml>").value();
}

TEST(ConfigDocumentTest, OnlyAnElementThatIsNoWebPageIsAccepted) {
    for (const auto* text :
         {"", "Service unavailable", "<xml><version>2", "Warning: <b>oops</b>", "<a/><b/>", "<page><head/></page>",
          "<page><html/></page>", "<html><body>Log in</body></html>", "<!DOCTYPE html><HTML/>"}) {
        EXPECT_FALSE(ConfigDocument::parse(text)) << text;
    }
    EXPECT_TRUE(ConfigDocument::parse("\xEF\xBB\xBF<?xml version='1.0'?>\n<!-- any root will do -->\n<config/>\n"));
}

TEST(ConfigDocumentTest, ReadsSwitchesAndVersions) {
    EXPECT_TRUE(documentWith("<warn3g>yes</warn3g>").warn3g());
    EXPECT_TRUE(documentWith("<warn3g>\n  true\n</warn3g>").warn3g());
    EXPECT_FALSE(documentWith("<warn3g>TRUE</warn3g>").warn3g());
    EXPECT_FALSE(documentWith("").warn3g());

    EXPECT_EQ(Version::parse("3"), (Version{3, 0, 0}));
    // A part that is no number counts as 0, and a fourth part is dropped.
    EXPECT_EQ(Version::parse("2.x.7.1"), (Version{2, 0, 7}));
    EXPECT_LT(Version::parse("2.9.9"), Version::parse("2.10"));
}

TEST(ConfigDocumentTest, TheDiskMustHoldMoreThanThePacksAndAMargin) {
    test::TestRun run;
    // With exactly this much free space the verdict flips between the sizes 999 and 1000, so a
    // change to the margin shows here. A size that is no number counts as low; having no download
    // element does not.
    run.device().setFreeSpace(6'251'000);
    EXPECT_FALSE(documentWith("<download totalSize='999'/>").isDiskLow());
    EXPECT_TRUE(documentWith("<download totalSize='1000'/>").isDiskLow());
    EXPECT_TRUE(documentWith("<download totalSize='abc'/>").isDiskLow());
    EXPECT_FALSE(documentWith("").isDiskLow());
}

TEST(ConfigDocumentTest, ASaveThatRunsOutOfRoomKeepsTheOldCopy) {
    test::TestRun run;
    documentWith("<version>1</version>").save();
    Files::inst().flush();

    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    const rlimit tiny{10, before.rlim_max};
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. Ignored, it
    // leaves the write to fail with an error.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    documentWith("<version>2</version>").save();
    // Must come before the limit is lifted, or a write still waiting would succeed.
    Files::inst().flush();
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, handler);

    run.restart();
    EXPECT_EQ(ConfigDocument::saved().value().version().major, 1);
}

}  // namespace
}  // namespace qm
