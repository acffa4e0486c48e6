#include "core/QMData.h"
#include "core/QMScreenManager.h"
#include "display/popups/SyncErrorPopups.h"
#include "journeys/ContentJourney.h"
#include "utils/QWDateFormatter.h"

namespace test {
namespace {

namespace fs = std::filesystem;
using testing::Contains;

class InstallationTest : public ContentJourney {
protected:
    /// An app that ships without its episodes and its global content, and so must download them.
    void shipNoContent() {
        fs::create_directory(_leanApp / "assets");
        for (const fs::path& entry : platform::listFolder(builtApplicationFolder() / "assets")) {
            if (entry.filename() != "episodes" && entry.filename() != "global") {
                fs::create_symlink(entry, _leanApp / "assets" / entry.filename());
            }
        }
        _journey.setup().applicationFolder = _leanApp.path();
    }

    /// Runs until the second pack is on its way, slowly, with the first one installed.
    void reachHalfWay() {
        _server.restart("location /episodes.zip { limit_rate 20k; }");
        for (int step = 0; step < 600 && !fs::exists(_root / "episodes.zip"); ++step) {
            _journey.run("wait 0.1");
        }
        ASSERT_TRUE(fs::exists(_root / "episodes.zip"));
    }

    void expectInstalledAndHome() {
        _journey.run("until 60 SHOW NEW SCREEN: home");
        EXPECT_TRUE(isContentWhole());
        EXPECT_THAT(platform::listFolder(_root),
                    testing::ElementsAre(_root / ".nomedia", _root / "config.xml", _root / "data", _root / "episodes",
                                         _root / "global"));
    }

    void expectStuckBehind(const char* notice) {
        EXPECT_TRUE(nextNoticeIs(notice));
        _journey.run("drag alert_top_panel 0 -200 \n wait 10");
        EXPECT_TRUE(showsNotice(notice));
        EXPECT_THAT(_journey.texts(), Contains("00%"));
    }

private:
    TempFolder _leanApp;
};

TEST_F(InstallationTest, DownloadsBothPacksOnceOverHttps) {
    shipNoContent();
    _journey.setup().settings["caFile"] = _server.certificate();
    announce("download/global/url", _server.secureUrl("/global.zip"));
    announce("download/episode/timestamp", LATER);
    _journey.run("until 5 SHOW NEW SCREEN: loading \n wait 1.9");
    EXPECT_THAT(_journey.texts(), testing::IsSupersetOf({"loading...", "00%", "version: 2.1.9"}));
    EXPECT_EQ(_server.requestCount("/config.xml"), 0);
    expectInstalledAndHome();
    EXPECT_EQ(qm::QMData::inst().getUpdateDate(), qm::QWDateFormatter::parseDateString(LATER));
    EXPECT_EQ(_server.requestCount("/config.xml?t="), 2);

    _journey.exit();
    _journey.run("until 3 SHOW NEW SCREEN: home");
    EXPECT_EQ(_server.requestCount("/global.zip?t="), 1);
    EXPECT_EQ(_server.requestCount("/episodes.zip?t="), 1);
}

TEST_F(InstallationTest, ShippedContentKeepsItsOwnDateSoThatNewerContentIsOffered) {
    announce("download/episode/timestamp", LATER);
    expectInstalledAndHome();
    EXPECT_EQ(_server.requestCount("/global.zip"), 0);
    EXPECT_TRUE(nextNoticeIs("appStart/dataUpdate"));
}

TEST_F(InstallationTest, AWebPageOrADamagedSavedCopyGivesWayToTheShippedConfiguration) {
    _server.publish("config.xml", "<html><body>Please log in to the hotel's network</body></html>");
    _journey.play("home");
    _journey.exit();
    EXPECT_THAT(platform::readFile(_root / "config.xml").value(), testing::HasSubstr("<forceClose>"));

    putFile(_root / "config.xml", "<xml><copy>");
    EXPECT_TRUE(nextNoticeIs("globalAlert/preSeason"));
}

TEST_F(InstallationTest, ATricklingConfigurationGivesWayToTheShippedOne) {
    // The headers at once, and then a byte a second.
    _server.restart("location /config.xml { limit_rate 1; limit_rate_after 1k; }");
    expectInstalledAndHome();
    EXPECT_EQ(_journey.count("NO REMOTE CONFIG: the server has sent"), 1);
}

TEST_F(InstallationTest, ANewerAppReplacesTheContentAndAnOlderOneLeavesIt) {
    const fs::path leftOver = _root / "episodes/left-over";
    for (const auto& [installedBy, replaced] : {std::pair{qm::Version{3}, false}, {qm::Version{2, 1, 8}, true}}) {
        _journey.run("until 60 SHOW NEW SCREEN: home");
        qm::QMData::inst().saveInstallVersion(installedBy);
        putFile(leftOver, "");
        _journey.exit();
        _journey.run("wait 0.1");
        EXPECT_EQ(fs::exists(leftOver), !replaced);
    }
    expectInstalledAndHome();
}

TEST_F(InstallationTest, LowDiskStopsIt) {
    _journey.run("disk 300000000");
    expectStuckBehind("disk");
    EXPECT_FALSE(fs::exists(_root / "episodes"));
    _journey.exit();
    expectInstalledAndHome();
}

TEST_F(InstallationTest, FourFailedDownloadsStopIt) {
    shipNoContent();
    _server.restart("location /episodes.zip { return 500; }");
    expectStuckBehind("updateError");
    EXPECT_EQ(_server.requestCount("/episodes.zip"), 4);
    _journey.exit();
    _server.restart("");
    expectInstalledAndHome();
}

TEST_F(InstallationTest, AfterALostNetworkRetryStartsAgainOnceItIsBack) {
    shipNoContent();
    reachHalfWay();
    _journey.run("network down");
    expectStuckBehind("wifi");
    EXPECT_FALSE(fs::exists(_root / "episodes.zip"));

    tapButton();
    EXPECT_TRUE(nextNoticeIs("wifi"));

    _server.restart("");
    _journey.run("network up");
    tapButton();
    expectInstalledAndHome();
}

TEST_F(InstallationTest, ANoticeWaitsForTheSyncHelpPanel) {
    shipNoContent();
    reachHalfWay();
    qm::QMScreenManager::inst().showPopup<qm::PopupErrorSyncDropped>();
    _journey.run("until 1 SHOW POPUP \n network down \n wait 1 \n tap help_btn_ignore");
    expectStuckBehind("wifi");
}

TEST_F(InstallationTest, AnExitOrAKillHalfWayIsFollowedByACleanInstallation) {
    shipNoContent();
    for (const auto end : {&Journey::exit, &Journey::kill}) {
        reachHalfWay();
        (_journey.*end)();
        putFile(_root / "episodes/half-written", "");
        _server.restart("");
        expectInstalledAndHome();

        // With the install version still stored, the next round must not pass for complete either.
        _journey.exit();
        fs::remove(_root / "config.xml");
    }
}

}  // namespace
}  // namespace test
