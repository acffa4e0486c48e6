/*
 * Plays whole sessions of the app against a server that the tests control, and checks that a
 * content update ends in one of two ways: applied whole, or refused with a notice and the folders
 * as they were. A test first sets up the server, the disk or the content, then opens a session and
 * reaches the update through a notice or by holding the corner of the home menu. It then reads the
 * notices, counts lines in the log and compares snapshots of the folders. The fixtures build on
 * that: one adds separate processes on the same documents folder, and others put a link in the
 * place of one of the app's folders. Order matters in the tests, because a snapshot has to be
 * taken before the step it judges, and one session must be closed before the next is opened.
 */
#include <fcntl.h>
#include <fmt/core.h>
#include <gtest/gtest-spi.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "assets/AssetUpdater.h"
#include "core/QMData.h"
#include "journeys/ContentJourney.h"
#include "journeys/durability/FileOperations.h"
#include "platform/runtime/Application.h"
#include "support/OwnFileSystem.h"
#include "support/Process.h"
#include "support/RunCommand.h"
#include "support/ZipBuilder.h"

namespace test {
namespace {

namespace fs = std::filesystem;

/// Starts from an app that has installed its content and been closed.
class UpdateTest : public ContentJourney {
protected:
    // The date is read while the app is still open and once the home menu has come, so it is the
    // one that the installation left. hasDateMoved compares with it later.
    UpdateTest() {
        _journey.run("until 60 SHOW NEW SCREEN: home");
        _installedDate = qm::QMData::inst().getUpdateDate();
        _journey.exit();
    }

    // Needs a notice on screen whose button starts a download that is bound to fail. The ASSERT
    // returns from this helper alone: after a failure here the calling test goes on with its own
    // checks.
    void failAndReturnHome() {
        tapButton();
        ASSERT_TRUE(nextNoticeIs("updateError", 90));
        pullNoticeAway();
        _journey.run("until 5 SHOW NEW SCREEN: home");
    }

    // Any difference counts, not just a later date. As the kept value is an optional, a date that
    // appears where there was none has moved too.
    bool hasDateMoved() const { return qm::QMData::inst().getUpdateDate() != _installedDate; }

    /// With a server that will not answer in time, from the launch to the home menu after a forced update.
    void expectNothingOfferedAndTheDownloadEndsInTheNotice();

private:
    std::optional<platform::WallTime> _installedDate;
};

// The first and last steps announce the same thing and expect different notices. `forceUpdate` set
// to true leads to the pre-season notice at first, and to the forced one once version 2.2 has been
// announced.
TEST_F(UpdateTest, TheMostPressingNoticeIsOfferedAndAForcedOneStays) {
    struct Step {
        const char* element;
        const char* text;
        const char* notice;
        bool forced;
    };
    // Each row is a launch of its own. `forced` decides both how hard the notice is pressed and
    // whether it must still be there afterwards.
    const Step steps[] = {
        {"forceUpdate", "true", "globalAlert/preSeason", false},
        {"forceUpdate", "false", "globalAlert/preSeason", false},
        {"download/episode/timestamp", "2016-04-22 10:00:01", "appStart/dataUpdate", false},
        {"version", "2.2", "appStart/appUpdate", false},
        {"forceClose", "yes", "appStart/forceClose", true},
        {"forceUpdate", "true", "appStart/forceUpdate", true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.notice);
        announce(step.element, step.text);
        EXPECT_TRUE(nextNoticeIs(step.notice));
        // A forced notice has to outlast touches and a heard signal before the upward drag is
        // tried on it. The drag is the same for both kinds, so the check after it tells them
        // apart: true must remain for a forced notice, false for the others.
        _journey.run(step.forced ? "hold 20 90 6 \n hear 56 130 \n monkey 10" : "");
        _journey.run("drag alert_top_panel 0 -200 \n wait 1");
        EXPECT_EQ(showsNotice(step.notice), step.forced);
        _journey.exit();
    }
}

// Both trees are spoiled while the app is closed, one by an altered file and the other by a
// missing folder. The content can then be whole again only if the episodes pack and the global
// pack have both gone in.
TEST_F(UpdateTest, AFullUpdateReturnsHomeAndIsNotOfferedAgain) {
    putFile(_root / "episodes/ep56/events.xml", "old");
    fs::remove_all(_root / "global/x1");
    announce("download/episode/timestamp", LATER);
    ASSERT_TRUE(nextNoticeIs("appStart/dataUpdate"));
    tapButton();
    waitForHome();
    EXPECT_TRUE(isContentWhole());
    EXPECT_TRUE(hasDateMoved());

    // The server still announces the same timestamp. Seeing the pre-season notice first on this
    // launch shows that the update was recorded as done.
    _journey.exit();
    EXPECT_TRUE(nextNoticeIs("globalAlert/preSeason"));
}

// Packs of one file each let the download finish while the change of screen may still be going on.
// The wait for the home menu must not depend on the updating screen having been shown first.
TEST_F(UpdateTest, TheHomeMenuFollowsAnUpdateThatIsOverBeforeItsScreenHasCome) {
    _server.publish("episodes.zip", zipOf({{"episodes/new", ""}}));
    _server.publish("global.zip", zipOf({{"global/new", ""}}));
    _journey.play("home");
    holdCorner();
    tapButton();
    waitForHome();

    // The same race, this time ended by a failure: the server gives no answer and the network goes
    // down straight after the tap. The home menu has to come back here too, with the notice about
    // the network.
    _server.stall();
    holdCorner();
    tapButton();
    _journey.run("network down");
    waitForHome();
    EXPECT_TRUE(showsNotice("wifi"));
}

TEST_F(UpdateTest, TheAppListensAgainWhenTheGameOvertakesTheHomeMenuAfterAnUpdate) {
    _server.publish("episodes.zip", zipOf({{"episodes/new", ""}}));
    _server.publish("global.zip", zipOf({{"global/new", ""}}));
    _journey.play("home");
    _journey.run("hear 56 750 \n until 20 SHOW NEW SCREEN: game");
    holdCorner();
    tapButton();
    // Waits until the home menu is being added, not until it is shown. What is heard next can then
    // bring up the game before the menu has finished coming in. Reaching the `connected` screen
    // afterwards shows that the app is still listening.
    _journey.run("until 5 NEW SCREEN: updating \n until 60 ADDING NEW SCREEN: home");
    _journey.run("hear 56 300 \n until 5 SHOW NEW SCREEN: game \n hear 76 300 \n until 5 SHOW NEW SCREEN: connected");
}

// Tries the two conditions one at a time. First the timestamp is known but the global pack alone
// is fetched; then the episodes are fetched but the timestamp is unknown. The date must stay in
// both cases.
TEST_F(UpdateTest, TheDateMovesOnlyWithTheEpisodesAndAKnownTimestamp) {
    announce("download/episode/timestamp", LATER);
    fs::remove_all(_root / "global/x1/howToPlay");
    // The two notices of the launch come one after the other, and both have to be pulled away
    // before the button of the home menu can be tapped.
    ASSERT_TRUE(nextNoticeIs("appStart/dataUpdate"));
    pullNoticeAway();
    ASSERT_TRUE(nextNoticeIs("globalAlert/preSeason"));
    pullNoticeAway();
    _journey.run("wait 2 \n tap home_btn_how_to_play");
    ASSERT_TRUE(nextNoticeIs("missingGlobal"));
    tapButton();
    waitForHome();
    EXPECT_TRUE(isContentWhole());
    EXPECT_EQ(_server.requestCount("/episodes.zip"), 0);
    EXPECT_FALSE(hasDateMoved());

    _journey.exit();
    // With the configuration answered by 503, this session learns no timestamp. The episodes pack
    // is still downloaded, as the count of 1 shows, but there is no date to record for it.
    _server.restart("location /config.xml { return 503; }");
    _journey.play("home");
    holdCorner();
    tapButton();
    waitForHome();
    EXPECT_EQ(_server.requestCount("/episodes.zip"), 1);
    EXPECT_FALSE(hasDateMoved());
}

TEST_F(UpdateTest, ABadServerEndsInTheNoticeAndChangesNothing) {
    // Only the global pack is bad: the good episodes pack must stay out too.
    _server.publish("episodes.zip", zipOf({{"episodes/ep56/data.xml", "new"}}));
    // A row pairs what the server does for the global pack with the pack published for it. The
    // first three fail over HTTP; 444 makes nginx close the connection without any answer. The
    // other three deliver a body that must be turned down: no archive at all, a wrong checksum,
    // and a path that climbs from `global/` into the neighbouring `data/`.
    const std::pair<const char*, std::string> servers[] = {
        {"return 404;", ""},
        {"return 500;", ""},
        {"return 444;", ""},
        {"", "<html>Not a pack</html>"},
        {"", zipOf({{.name = "episodes/ep56/data.xml", .content = "damaged", .badChecksum = true}})},
        {"", zipOf({{"episodes/ep56/data.xml", "new"}, {"global/../data/globalscores.json", "{}"}})},
    };
    announce("download/episode/timestamp", LATER);
    _journey.play("home");
    _journey.run("wait 1");
    pullNoticeAway();
    // Taken once, after the notice of the launch has been pulled away, and compared after each of
    // the six rounds. The session stays open throughout, so anything that a failed round leaves
    // behind would show in that round or in a later one.
    const FolderContents before = contentsOf(_root);
    for (const auto& [directive, pack] : servers) {
        SCOPED_TRACE(directive + pack);
        _server.restart(std::string("location /global.zip { ") + directive + " }");
        _server.publish("global.zip", pack);
        _journey.run("wait 2");
        holdCorner();
        failAndReturnHome();
        EXPECT_TRUE(contentsOf(_root) == before);
        EXPECT_FALSE(hasDateMoved());
    }
}

TEST_F(UpdateTest, AStalledServerOffersNothingAndItsDownloadEndsInTheNotice) {
    _server.stall();
    expectNothingOfferedAndTheDownloadEndsInTheNotice();
}

TEST_F(UpdateTest, ATricklingServerIsAStalledOne) {
    // The headers at once, and then a byte a second.
    _server.restart("limit_rate 1; limit_rate_after 1k;");
    expectNothingOfferedAndTheDownloadEndsInTheNotice();
    // A limit on silence alone would not end this download, since another byte keeps arriving. The
    // log must therefore give what the server has sent as the reason.
    EXPECT_GE(_journey.count("DOWNLOAD ERROR: the server has sent"), 4);
}

// The snapshot is taken before the launch, so it covers the failed check for news as well as the
// failed download. The pre-season notice standing first, and not the one about new data, shows
// that the announced timestamp had not reached the app.
void UpdateTest::expectNothingOfferedAndTheDownloadEndsInTheNotice() {
    announce("download/episode/timestamp", LATER);
    const FolderContents before = contentsOf(_root);
    _journey.run("until 60 SHOW NEW SCREEN: home");
    ASSERT_TRUE(nextNoticeIs("globalAlert/preSeason")) << "the check has not ended when the chain asks";
    pullNoticeAway();
    _journey.run("wait 2");
    holdCorner();
    failAndReturnHome();
    EXPECT_TRUE(contentsOf(_root) == before);
    EXPECT_FALSE(hasDateMoved());
}

TEST_F(UpdateTest, ADownloadStopsOnceItPassesTheRoomMadeForThePacks) {
    // The global pack is larger. The server announces its size, or sends it as if it might never end.
    announceAttribute("download", "totalSize", "5000000");
    // The filter looks for a word and puts the same word back, so the body is unchanged, but nginx
    // then drops the Content-Length header. Without an announced size, the limit can be noticed
    // only by counting the bytes as they come in.
    for (const char* directive : {"", "location /global.zip { sub_filter_types *; sub_filter NEVER NEVER; }"}) {
        SCOPED_TRACE(directive);
        _server.restart(directive);
        _journey.play("home");
        holdCorner();
        failAndReturnHome();
        // Both rounds expect exactly 4. The count therefore belongs to the current session, and
        // the exit at the end of a round is what makes it start again.
        EXPECT_EQ(_journey.count("DOWNLOAD ERROR: the body is longer than 5000000 bytes"), 4);
        EXPECT_TRUE(isContentWhole());
        _journey.exit();
    }
}

TEST_F(UpdateTest, ALostNetworkCancelsTheUpdateAndRetryRunsItAgain) {
    announce("download/episode/timestamp", LATER);
    // The pattern matches both packs and not the configuration, so the news arrives at full speed
    // while the download is slow enough to be interrupted.
    _server.restart("location ~ zip { limit_rate 200k; }");
    ASSERT_TRUE(nextNoticeIs("appStart/dataUpdate"));
    const FolderContents before = contentsOf(_root);
    tapButton();
    _journey.run("until 5 SHOW NEW SCREEN: updating \n wait 1");
    // The expression takes 01% to 99% and leaves out 00% and 100%, so a match means that the
    // download has begun and has not ended.
    EXPECT_THAT(_journey.texts(), testing::Contains(testing::MatchesRegex("(0[1-9]|[1-9][0-9])%")));

    // A second request during a running update must be turned away with a line in the log, and
    // must not start another one over the same files.
    qm::AssetUpdater::inst().forceGlobalUpdate();
    EXPECT_EQ(_journey.count("UPDATE ALREADY RUNNING"), 1);

    _journey.run("network down \n until 1 SHOW POPUP \n wait 0.9");
    EXPECT_TRUE(showsNotice("wifi"));
    // Nothing of the cancelled download may remain, not even a pack received in part, because the
    // whole folder is compared and not just the content in use.
    EXPECT_TRUE(contentsOf(_root) == before);

    // Before the home menu has come back.
    _server.restart("");
    _journey.run("network up");
    tapButton();
    waitForHome();
    EXPECT_TRUE(hasDateMoved());
}

TEST_F(UpdateTest, LowDiskAndMobileDataHaveTheirNotices) {
    _journey.run("disk 10000000");
    _journey.play("home");
    holdCorner();
    tapButton();
    EXPECT_TRUE(nextNoticeIs("disk"));

    _journey.exit();
    _journey.play("home");
    _journey.run("network down");
    holdCorner();
    tapButton();
    EXPECT_TRUE(nextNoticeIs("wifi"));
    // The network changes while the first notice is still up. The app has to replace that notice
    // with the one for mobile data, without being asked for the update again.
    _journey.run("network mobile");
    EXPECT_TRUE(nextNoticeIs("on3g"));
    // Covers both sessions: neither the low disk, the lost network nor the mobile connection may
    // let the download begin before the user has answered.
    EXPECT_EQ(_server.requestCount("/episodes.zip"), 0);
}

// A failure must not leave the content marked as asked for. If it did, the second round would tap
// the button and see no notice.
TEST_F(UpdateTest, AFailedDownloadOfMissingContentCanBeAskedForAgain) {
    fs::remove_all(_root / "global/x1/howToPlay");
    fs::remove_all(_root / "episodes/ep56");
    _server.restart("location ~ zip { return 404; }");
    _journey.play("home");
    for (int round = 0; round < 2; ++round) {
        _journey.run("wait 2 \n tap home_btn_how_to_play");
        ASSERT_TRUE(nextNoticeIs("missingGlobal"));
        failAndReturnHome();
    }

    _journey.run("wait 2 \n hear 56 125");
    ASSERT_TRUE(nextNoticeIs("missingEpisodes"));
    failAndReturnHome();
    // Nothing new is heard between the failure and this notice: it has to come back by itself once
    // the home menu is shown. In the same way the game opens after the successful download without
    // another signal.
    ASSERT_TRUE(nextNoticeIs("missingEpisodes"));
    _server.restart("");
    tapButton();
    waitForHome();
    _journey.run("until 10 NEW SCREEN: game");
}

TEST_F(UpdateTest, TheShowRunningOnDoesNotAskAgainForTheContentBeingDownloaded) {
    fs::remove_all(_root / "global/x1/game");
    _journey.play("home");
    _journey.run("hear 56 144");
    ASSERT_TRUE(nextNoticeIs("missingGlobal"));
    // The stall keeps the update open until a further event of the show has come in, which is when
    // a second notice could appear. The restart then lets the download finish, and the game has to
    // follow from what was heard before.
    _server.stall();
    tapButton();
    _journey.run("until 5 SHOW NEW SCREEN: updating \n until 5 WM Event started");
    _server.restart("");
    _journey.run("until 60 SHOW NEW SCREEN: game");
    EXPECT_EQ(_journey.count("PopupErrorGlobalMissing] CREATING"), 1);
}

// The damaged file still exists under its right name, so a test for its presence would pass it.
// Each of the two files is damaged in a round of its own, and the update at the end of the round
// must have replaced it before the next begins.
TEST_F(UpdateTest, ADamagedGameSetCountsAsMissing) {
    for (const char* file : {"game.xml", "game.png"}) {
        SCOPED_TRACE(file);
        putFile(_root / "global/x1/game" / file, "damaged");
        _journey.play("home");
        _journey.run("hear 56 144");
        ASSERT_TRUE(nextNoticeIs("missingGlobal"));
        // The events that follow ask for the game again, and find it missing without loading it.
        _journey.run("wait 10");
        EXPECT_TRUE(_journey.shows("home_btn_my_prizes"));
        EXPECT_EQ(_journey.count("GAME ASSETS MISSING OR DAMAGED"), 1);
        EXPECT_EQ(_journey.count("PopupErrorGlobalMissing] CREATING"), 1);
        tapButton();
        _journey.run("until 5 NEW SCREEN: updating \n until 60 SHOW NEW SCREEN: game");
        EXPECT_TRUE(isContentWhole());
        _journey.exit();
    }
}

/// Copies of the app in processes of their own, on the documents folder of the journey.
class SeparateCopiesTest : public UpdateTest {
protected:
    SeparateCopiesTest() {
        putFile(_scripts / "settings.json", nlohmann::json{{"configUrl", _server.url("/config.xml")}}.dump());
        // The long wait at the end keeps this copy alive in the middle of its update until the
        // test stops it. The other script ends at the home menu, which lets a launch with it run
        // to its end and return a status.
        putFile(_scripts / "update.drive",
                "until 30 SHOW POPUP\nwait 1.6\ntap alert_blank_btn\nuntil 5 NEW SCREEN: updating\nwait 600");
        putFile(_scripts / "home.drive", "until 60 SHOW NEW SCREEN: home");
    }

    /// The command that launches `program`, which drives the app through `script` when it is the driven one.
    std::vector<std::string> launch(const std::string& program, const char* script) const {
        // `env` comes first, so a caller can insert more NAME=value words right behind it, and a
        // wrapper such as `setpriv` can be put in front of the whole command.
        std::vector<std::string> command{
            "env",      "SDL_AUDIODRIVER=none", builtProgram(program),     "--trace", "--documents",
            _documents, "--settings",           _scripts / "settings.json"};
        if (program == "quagmarsh-drive") {
            command.push_back(_scripts / script);
        }
        return command;
    }

    const std::string _documents = _journey.documents();

private:
    // A folder of its own keeps the settings and the scripts out of the snapshots of the documents
    // folder.
    const TempFolder _scripts;
};

/// The preloaded library that stops a program once it has renamed a file onto a path that ends so.
std::vector<std::string> stoppedAtRenameOnto(const char* end) {
    // Options already set are kept and the new one is added after a colon: `a=1` becomes
    // `a=1:verify_asan_link_order=0`. With none set, the new option stands alone without a colon.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    return {"LD_PRELOAD=" + builtProgram("libstop-at-rename.so").string(), std::string("STOP_AT_RENAME_TO=") + end,
            // The sanitizer's library is then not the first one loaded.
            fmt::format("ASAN_OPTIONS={}{}verify_asan_link_order=0", sanitizer ? sanitizer : "", sanitizer ? ":" : "")};
}

// A first copy is frozen during its update, a second must refuse to start, and a third, once the
// first has been killed, must put the folder in order. The second is tried with both programs,
// since each must keep off the folder.
TEST_F(SeparateCopiesTest, ASecondCopyOnTheSameFolderSaysSoAndLeavesItAlone) {
    struct HoldPoint {
        const char* name;
        const char* server;
        /// Where the first copy stops itself; else it is stopped once the update has begun.
        const char* stopAtRenameOnto;
        /// What stands in the folder while it is held.
        const char* standing;
    };
    // The two points leave different work behind. During the download there is a partial pack to
    // clear away; once the journal has been renamed into place there is an update to settle.
    const HoldPoint holdPoints[] = {
        {"downloading", "location /episodes.zip { limit_rate 20k; }", nullptr, "QuagmarshAssets/episodes.zip"},
        {"committing, with the journal standing", "", "/.staged/journal", "QuagmarshAssets/.staged/journal"},
    };
    // An update that only adds files, so that one left in part shows; the padding keeps the slow download going.
    const std::vector<std::string> added = {"added", "also-added", "padding"};
    std::vector<ZipEntry> update;
    for (const std::string& file : added) {
        update.push_back({"episodes/" + file, file.ends_with("padding") ? std::string(1 << 20, 'x') : "new"});
    }
    _server.publish("episodes.zip", zipOf(update));
    announce("download/episode/timestamp", LATER);
    const VirtualDisplay display;
    for (const auto& [name, server, stopAtRenameOnto, standing] : holdPoints) {
        SCOPED_TRACE(name);
        _server.restart(server);
        std::vector<std::string> command = launch("quagmarsh-drive", "update.drive");
        if (stopAtRenameOnto) {
            // Position 1 is just behind `env`, which reads such settings until it meets the
            // program's name. The inserter keeps the three in their order.
            std::ranges::copy(stoppedAtRenameOnto(stopAtRenameOnto), std::inserter(command, command.begin() + 1));
        }
        Process first(command);
        if (!stopAtRenameOnto) {
            ASSERT_TRUE(first.awaitLine("NEW SCREEN: updating")) << first.errors();
            first.send(SIGSTOP);
        }
        // Held still in the middle of the update, so that the folder can be compared.
        ASSERT_TRUE(first.awaitStop()) << first.errors();
        const FolderContents before = contentsOf(_documents);
        ASSERT_TRUE(before.contains(standing));
        EXPECT_FALSE(before.contains(".lock")) << "holding the folder made a file in it";

        for (const std::string program : {"quagmarsh-drive", "quagmarsh"}) {
            SCOPED_TRACE(program);
            Process second(display.on(launch(program, "home.drive")));
            EXPECT_FALSE(second.awaitLine("NEW SCREEN:")) << "the second copy started";
            // A status of 2 means that the program ended by itself with that code. A killed copy
            // gives -1, as the first one does below.
            EXPECT_EQ(second.stop(), 2);
            EXPECT_EQ(second.errors(),
                      program + ": another copy of Quagmarsh is using the documents folder " + _documents + "\n");
            EXPECT_TRUE(contentsOf(_documents) == before) << "the second copy changed the folder";
        }

        // SIGKILL also ends a stopped process and leaves it no chance to tidy up, so the third
        // copy meets the folder just as it was held. The system drops the dead process's locks,
        // which lets the third copy start.
        EXPECT_EQ(first.stop(SIGKILL), -1);
        const CommandResult third = runCommand(launch("quagmarsh-drive", "home.drive"));
        EXPECT_EQ(third.status, 0) << third.errors;
        const FolderContents after = contentsOf(_root);
        EXPECT_FALSE(after.contains("episodes.zip")) << "the third copy did not clear the download away";
        EXPECT_FALSE(after.contains(".staged/journal")) << "the third copy left the update unsettled";
        // Both outcomes are accepted, the update undone or completed, as long as it is one of them
        // for the whole pack. The first file says which it was, and the others have to agree.
        const bool applied = after.contains("episodes/added");
        for (const std::string& file : added) {
            EXPECT_EQ(after.contains("episodes/" + file), applied) << "the update was left in part: " << file;
        }
        EXPECT_TRUE(isContentWhole(added));
    }
}

TEST_F(SeparateCopiesTest, ALaunchThatNoOtherCopyHoldsBackStarts) {
    const fs::path lock = fs::path(_documents) / ".lock";
    /// Says whether the launch started, and what it said.
    const auto launched = [&](std::vector<std::string> command) {
        // The launch is appended to what the caller passes, so `setpriv` and its options come
        // first and run the rest of the command under their limits.
        std::ranges::copy(launch("quagmarsh-drive", "home.drive"), std::back_inserter(command));
        const CommandResult result = runCommand(command);
        EXPECT_EQ(result.status, 0) << result.errors;
        return result.errors;
    };
    struct Folder {
        const char* name;
        fs::perms perms;
        const char* said;
    };
    using enum fs::perms;
    const Folder folders[] = {
        {"that cannot be written", owner_read | owner_exec | group_read | group_exec | others_read | others_exec, ""},
        {"that cannot be read", owner_write | owner_exec,
         "going on without keeping other copies off the documents folder"},
    };
    for (const auto& [name, perms, said] : folders) {
        SCOPED_TRACE(name);
        fs::permissions(_documents, perms);
        // Root is held to the folder's permissions.
        EXPECT_THAT(launched({"setpriv", "--bounding-set", "-dac_override,-dac_read_search", "--"}),
                    testing::HasSubstr(said));
        // Given back right after the launch, so that the next case can set its own permissions and
        // later steps can write in the folder again.
        fs::permissions(_documents, owner_all | group_read | group_exec | others_read | others_exec);
        EXPECT_FALSE(fs::exists(lock));
    }
    SCOPED_TRACE("a file of the user's of the lock's name, which another program holds");
    putFile(lock, "mine");
    // O_CLOEXEC keeps the launched app from inheriting this descriptor, and with it the lock. The
    // lock stays with the test until the descriptor is closed, so the launch must neither wait for
    // it nor write to the file.
    const int held = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    launched({});
    ::close(held);
    EXPECT_EQ(platform::readFile(lock), "mine");
}

/// The first file of an update goes in and the next cannot, and then the first cannot be moved back out as often
/// as `refusals` says.
FileOperations::Judge rollBackFails(int refusals) {
    // Example with `refusals` at 1: the first move into the content passes and its target is
    // remembered, and the second is refused. The first attempt to undo the remembered one finds 1
    // and is refused, the next finds 0 and passes. With 2, the undoing is refused twice.
    struct State {
        std::optional<std::string> first;
        bool secondRefused = false;
        int refusals;
    };
    // The state sits behind a shared pointer, so copies of the judge go on counting together and
    // do not each start afresh.
    return [state = std::make_shared<State>(State{.refusals = refusals})](const std::string& operation) {
        const std::string target = operation.substr(operation.find(' ') + 1);
        const bool isContent =
            target.starts_with("QuagmarshAssets/episodes/") || target.starts_with("QuagmarshAssets/global/");
        // Operations outside the two content trees, and those that neither rename nor unlink, pass
        // without being counted. The journal and the staged files can thus still be written.
        if (!isContent || !(operation.starts_with("rename ") || operation.starts_with("unlink"))) {
            return true;
        }
        if (!state->first) {
            state->first = target;
            return true;
        }
        // std::exchange returns the old value and sets the flag, so this branch refuses once and
        // lets later operations through to the last test.
        if (!std::exchange(state->secondRefused, true)) {
            return false;
        }
        // The comparison comes first, so operations on other files do not use up a refusal.
        return target != *state->first || state->refusals-- <= 0;
    };
}

TEST_F(UpdateTest, ContentLeftMixedByAFailedRollBackCountsAsMissingUntilItIsWhole) {
    struct Case {
        const char* what;
        /// The roll-back fails once more when an update tries it again, and is given up.
        bool givenUp;
        const char* request;
        const char* notice;
    };
    const Case cases[] = {
        {"the roll-back goes through later", false, "tap home_btn_how_to_play", "missingGlobal"},
        {"the roll-back is given up", true, "hear 56 125", "missingEpisodes"},
    };
    for (const auto& [what, givenUp, request, notice] : cases) {
        SCOPED_TRACE(what);
        _journey.play("home");
        {
            // The first refusal spoils the roll-back of the failed update itself. A second one
            // also spoils the attempt made when the next update begins, and the roll-back is then
            // given up. The judge has to stay in force until that update is over, hence the inner
            // block around both.
            const FileOperations failing(_journey.documents(), rollBackFails(givenUp ? 2 : 1));
            holdCorner();
            tapButton();
            ASSERT_TRUE(nextNoticeIs("updateError", 90));
            // The failed roll-back must leave its mark on disk, since that is how a later update
            // knows there is something to settle. The checks after the block expect the mark gone.
            EXPECT_TRUE(platform::StagedFiles::isUnsettled(_root));
            pullNoticeAway();
            _journey.run(std::string("until 5 SHOW NEW SCREEN: home \n wait 2 \n ") + request);
            ASSERT_TRUE(nextNoticeIs(notice));
            tapButton();
            waitForHome();
        }
        EXPECT_EQ(_journey.count(givenUp ? "GAVE UP AN INTERRUPTED UPDATE" : "ROLLED BACK AN INTERRUPTED UPDATE"), 1);
        EXPECT_TRUE(isContentWhole());
        EXPECT_FALSE(platform::StagedFiles::isUnsettled(_root));
        EXPECT_FALSE(qm::AssetUpdater::inst().isContentMixed());
        EXPECT_EQ(qm::QMData::inst().getInstallVersion(), qm::Version::parse(platform::Application::version()));
        _journey.exit();
    }
}

/// Where a user short of room would move a folder: another file system, where there is one.
fs::path otherFileSystem() {
    // A rename cannot go from one file system to another, so a link that leads to `/dev/shm` makes
    // the app deal with that. The error code keeps a missing folder from throwing; the temporary
    // folder then takes its place, and may lie on the same file system.
    std::error_code missing;
    return fs::is_directory("/dev/shm", missing) ? fs::path("/dev/shm") : fs::temp_directory_path();
}

/// From the first launch, with one of the app's folders linked to a folder elsewhere.
struct Linked {
    // Relative to the documents folder. The last part of the path also names the test.
    const char* folder;
    /// An installation lays the content anew.
    bool isContent;
    /// What the app's downloads and writes may leave in the folder, and nothing else of the app's does.
    std::vector<std::string> leftovers = {};
};

/// One of the app's folders moved elsewhere, with a link in its place. When it ends its files are brought back, so
/// that the checks that follow find them where the app keeps them; a failure to do so fails the test, and ends
/// nothing else.
class FolderElsewhere {
public:
    FolderElsewhere(fs::path linked, fs::path outside) : _linked(std::move(linked)), _outside(std::move(outside)) {
        link();
    }
    // A copy would try to bring the same folder back a second time.
    FolderElsewhere(const FolderElsewhere&) = delete;
    FolderElsewhere& operator=(const FolderElsewhere&) = delete;

    // A destructor that throws ends the program, so the calls here report through error codes. A
    // folder that is no longer a link has been replaced by the app and is left alone. The copy is
    // tried only if the link could be removed, because it would otherwise go through the link onto
    // itself.
    ~FolderElsewhere() {
        std::error_code absent;
        std::error_code error;
        if (fs::is_symlink(_linked, absent)) {
            fs::remove(_linked, error);
            if (!error) {
                fs::copy(_outside, _linked, fs::copy_options::recursive, error);
            }
        }
        if (error) {
            ADD_FAILURE() << "cannot bring " << _linked << " back: " << error.message();
        }
    }

    /// Moves the folder's files to the one elsewhere, and puts a link in its place.
    void link() {
        // The originals are removed only after the copy has succeeded: an error throws and leaves
        // them in place. The target may not hold a file of the same name, as the copy would then
        // fail. Not to be called while the link already stands, since fs::exists follows it and
        // the folder would be copied onto itself.
        if (fs::exists(_linked)) {
            fs::copy(_linked, _outside, fs::copy_options::recursive);
            fs::remove_all(_linked);
        }
        fs::create_directories(_linked.parent_path());
        fs::create_directory_symlink(_outside, _linked);
    }

private:
    fs::path _linked;
    fs::path _outside;
};

TEST(FolderElsewhere, AFailureToBringItBackFailsTheTestAlone) {
    // `elsewhere` is declared after both folders and so ends before them, still inside the
    // statement that the macro watches. Its failure is caught there and does not fail this test.
    EXPECT_NONFATAL_FAILURE(
        {
            const TempFolder documents;
            const TempFolder outside;
            const FolderElsewhere elsewhere(documents / "data", outside.path());
            // A pipe cannot be copied.
            ASSERT_EQ(::mkfifo((outside / "pipe").c_str(), 0600), 0);
        },
        "cannot bring");
}

/// Files of the user's own, beside the folder's, of the names that the app's own leftovers take.
const std::vector<std::string> USERS_FILES = {"kept", "album.zip/track", "mine.zip", ".mine.tmp", ".mine.json.tmp"};

// Runs its tests with one of the app's folders linked before the first launch. The order of the
// members matters: `_elsewhere` is built from the path and the folder declared above it, and ends
// before them, so the files are brought back while the folder they lie in still exists.
class LinkedFolderTest : public ContentJourney, public testing::WithParamInterface<Linked> {
protected:
    LinkedFolderTest() {
        // The members are ready before this body runs, so the link already stands and the user's
        // files are visible through it from the first launch.
        for (const std::string& file : USERS_FILES) {
            putFile(_outside / file, "mine");
        }
    }

    /// An installation replaces a linked tree of content by a real one, and leaves what it led to.
    void expectLinkedUnlessInstalled() {
        EXPECT_EQ(fs::is_symlink(_linked), !GetParam().isContent);
        expectUsersFilesKept();
    }

    void expectUsersFilesKept() {
        for (const std::string& file : USERS_FILES) {
            EXPECT_EQ(platform::readFile(_outside / file), "mine") << file;
        }
    }

    /// Takes away, or brings back, the disk that the link leads to.
    void setFarSideAway(bool away) {
        // The folder is renamed and the link stays, now leading nowhere. A test that takes the
        // folder away must bring it back before it ends, or `_elsewhere` finds nothing to copy and
        // fails the test.
        const fs::path elsewhere = _outside.path().string() + ".away";
        fs::rename(away ? _outside.path() : elsewhere, away ? elsewhere : _outside.path());
    }

    /// Has the next update, from the home menu, bring `episodes` and fail with its notice.
    void updateFails(const std::vector<ZipEntry>& episodes) {
        // Leaves the session open at the home menu, so the caller can still count lines of its
        // log.
        _server.publish("episodes.zip", zipOf(episodes));
        _journey.play("home");
        holdCorner();
        tapButton();
        ASSERT_TRUE(nextNoticeIs("updateError", 90));
        pullNoticeAway();
        _journey.run("until 5 SHOW NEW SCREEN: home");
    }

    /// A launch that finds the content as it was, through the link, and lays none of it anew.
    void expectTheLaunchAfterToKeepIt() {
        _journey.exit();
        _journey.play("home");
        EXPECT_EQ(_journey.count("SAVE INSTALL VERSION"), 0) << "the content was installed again";
        EXPECT_TRUE(fs::is_symlink(_linked));
        EXPECT_TRUE(isContentWhole(USERS_FILES));
    }

    const fs::path _linked = _journey.documents() / GetParam().folder;
    const TempFolder _outside{otherFileSystem()};
    OwnFileSystem _farSide;
    /// Ends before the journey, whose checks at the end look for the scores where this may have moved them.
    FolderElsewhere _elsewhere{_linked, _outside.path()};
};

TEST_P(LinkedFolderTest, IsFollowedAndWhatItLeadsToOutlivesAReinstallation) {
    const nlohmann::json progress = nlohmann::json::array({{{"roundID", 2}}});
    _journey.run("until 60 SHOW NEW SCREEN: home");
    EXPECT_TRUE(isContentWhole());
    expectLinkedUnlessInstalled();
    qm::QMData::inst().saveEpisode("56", progress);
    _journey.exit();
    // An installation has put a real folder in the place of a content link, and its files must be
    // moved out before the rest of the test can go through a link. The other folders are still
    // linked and must not be linked again.
    if (!fs::is_symlink(_linked)) {
        _elsewhere.link();
    }
    // Planted while the app is closed, next to the user's files with similar names. The next
    // launch must remove these and keep the others, so it cannot go by the ending of the name
    // alone.
    for (const std::string& file : GetParam().leftovers) {
        putFile(_outside / file, "left over");
    }

    _journey.play("home");
    EXPECT_EQ(_journey.count("SAVE INSTALL VERSION"), 0) << "the content was installed again";
    for (const std::string& file : GetParam().leftovers) {
        EXPECT_FALSE(fs::exists(_outside / file)) << file;
    }
    expectUsersFilesKept();
    EXPECT_EQ(qm::QMData::inst().loadEpisode("56"), progress);
    putFile(_root / "episodes/ep56/events.xml", "old");
    holdCorner();
    tapButton();
    waitForHome();
    EXPECT_TRUE(isContentWhole(USERS_FILES));

    // Recording another version makes the next launch install the content again. The saved
    // progress and the user's files have to survive that, whichever folder is linked.
    qm::QMData::inst().saveInstallVersion(qm::Version{2, 1, 8});
    _journey.exit();
    _journey.run("until 60 SHOW NEW SCREEN: home");
    EXPECT_TRUE(isContentWhole());
    EXPECT_EQ(qm::QMData::inst().loadEpisode("56"), progress);
    expectLinkedUnlessInstalled();
    _journey.exit();
}

// The last part of the path, so `QuagmarshAssets/episodes` gives `episodes`. GoogleTest takes only
// letters, digits and underscores here, and the names within a suite must differ.
std::string nameOf(const testing::TestParamInfo<Linked>& linked) {
    return fs::path(linked.param.folder).filename().string();
}

INSTANTIATE_TEST_SUITE_P(Folders, LinkedFolderTest,
                         testing::Values(Linked{"QuagmarshAssets",
                                                false,
                                                {"episodes.zip", "_global.zip", ".config.xml.tmp", "..nomedia.tmp"}},
                                         Linked{"QuagmarshAssets/data", false},
                                         Linked{"QuagmarshAssets/episodes", true},
                                         Linked{"QuagmarshAssets/global", true},
                                         Linked{"stores", false, {".properties.json.tmp", ".measurement.json.tmp"}}),
                         nameOf);

/// With one tree of content linked elsewhere, once the content has been installed through the link.
class LinkedContentTest : public LinkedFolderTest {
protected:
    LinkedContentTest() {
        _journey.run("until 60 SHOW NEW SCREEN: home");
        _journey.exit();
        // The installation has replaced the link by a real folder. Without this second move the
        // tests would run on plain content and prove nothing about links.
        _elsewhere.link();
    }

    bool isEpisodes() const { return _linked.filename() == "episodes"; }
};

TEST_P(LinkedContentTest, ALinkThatLeadsNowhereIsKeptAndWhatItHeldCountsAsMissing) {
    setFarSideAway(true);
    _journey.play("home");
    EXPECT_EQ(_journey.count("CONTENT FOLDER IS A LINK THAT LEADS NOWHERE, KEPT"), 1);
    // is_symlink looks at the link itself and so still says yes, while fs::exists would follow it
    // and say no. A check made with the latter would take the folder for missing.
    EXPECT_TRUE(fs::is_symlink(_linked));
    _journey.run(isEpisodes() ? "wait 2 \n hear 56 125" : "wait 2 \n tap home_btn_how_to_play");
    ASSERT_TRUE(nextNoticeIs(isEpisodes() ? "missingEpisodes" : "missingGlobal"));
    // Nothing can be laid through it.
    tapButton();
    EXPECT_TRUE(nextNoticeIs("updateError", 90));
    EXPECT_EQ(_journey.count("would go where a link leads nowhere"), 1);
    EXPECT_TRUE(fs::is_symlink(_linked));
    setFarSideAway(false);
    expectTheLaunchAfterToKeepIt();
}

INSTANTIATE_TEST_SUITE_P(Trees, LinkedContentTest,
                         testing::Values(Linked{"QuagmarshAssets/episodes", true},
                                         Linked{"QuagmarshAssets/global", true}),
                         nameOf);

// Run with the episodes tree alone, since its tests name the episode folders directly below the
// far side.
class LinkedEpisodesTest : public LinkedContentTest {};

TEST_P(LinkedEpisodesTest, ARollBackTouchesOnlyWhatTheUpdateMoved) {
    // The second file cannot go in, since a folder stands where it goes; the third then never goes in.
    putFile(_outside / "ep58/events.xml/in-the-way", "");
    const FolderContents before = contentsOf(_outside.path());
    // A file moved away and copied back holds the same bytes but is a new file, which a comparison
    // of contents cannot see. Its inode number tells the two apart.
    struct stat untouched {};
    ASSERT_EQ(::stat((_outside / "ep76/data.xml").c_str(), &untouched), 0);
    updateFails(
        {{"episodes/ep56/data.xml", "new"}, {"episodes/ep58/events.xml", "new"}, {"episodes/ep76/data.xml", "new"}});
    struct stat after {};
    ASSERT_EQ(::stat((_outside / "ep76/data.xml").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, untouched.st_ino) << "a file that the update never replaced was copied back";
    EXPECT_TRUE(contentsOf(_outside.path()) == before);
    EXPECT_EQ(_journey.count("UNABLE TO ROLL BACK"), 0);
    // The planted folder was never part of the content and would make the check for whole content
    // fail.
    fs::remove_all(_outside / "ep58");
    expectTheLaunchAfterToKeepIt();
}

TEST_P(LinkedEpisodesTest, AnUpdateThatCannotBeWrittenWhereTheLinkLeadsFailsBeforeMovingAnything) {
    struct Case {
        const char* farSide;
        const char* options;
        const char* reason;
    };
    // The file system has room for 256 KiB and the film alone takes 512 KiB, so it cannot fit even
    // when the rest is empty.
    const Case cases[] = {{"read-only", "ro", "cannot be written where it goes: Read-only file system"},
                          {"nearly full", "rw", "\"episodes/ep56/film.bin\" does not fit where it goes"}};
    if (!_farSide.mount(_outside.path(), 256 * 1024)) {
        GTEST_SKIP() << "this machine lets no test mount a file system: " << std::strerror(errno);
    }
    for (const auto& [farSide, options, reason] : cases) {
        SCOPED_TRACE(farSide);
        ASSERT_TRUE(_farSide.remount(options));
        const FolderContents before = contentsOf(_outside.path());
        // A small file that would fit comes before the film. If the files were moved one by one
        // until one failed, that file would have changed, so an unchanged far side shows that the
        // room is checked first.
        updateFails({{"episodes/ep56/data.xml", "new"},
                     {"episodes/ep56/film.bin", std::string(512 * 1024, 'x')},
                     {"episodes/ep76/data.xml", "new"}});
        EXPECT_TRUE(contentsOf(_outside.path()) == before) << "the far side has changed";
        EXPECT_EQ(_journey.count(reason), 1);
        EXPECT_EQ(_journey.count("UNABLE TO ROLL BACK"), 0);
        expectTheLaunchAfterToKeepIt();
        _journey.exit();
    }
}

TEST_P(LinkedEpisodesTest, APackFileWithTheLongestNameGoesThroughIt) {
    // The last one is cut short within a character when its temporary name is made.
    const std::string names[] = {std::string(251, 'a'), std::string(255, 'b'),
                                 std::string(232, 'c') + "\u00e9" + std::string(21, 'c')};
    std::vector<ZipEntry> pack;
    for (const std::string& name : names) {
        // Each file holds the first letter of its own name, so two files mixed up under shortened
        // names would show.
        pack.push_back({"episodes/ep56/" + name, name.substr(0, 1)});
    }
    _server.publish("episodes.zip", zipOf(pack));
    _journey.play("home");
    holdCorner();
    tapButton();
    waitForHome();
    for (const std::string& name : names) {
        EXPECT_EQ(platform::readFile(_outside / "ep56" / name), name.substr(0, 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Trees, LinkedEpisodesTest, testing::Values(Linked{"QuagmarshAssets/episodes", true}), nameOf);

// The install version is kept in the linked folder. With the far side away it can be neither read
// nor recorded, although the content itself is whole and within reach.
class LinkedStoresTest : public LinkedFolderTest {};

TEST_P(LinkedStoresTest, InstalledContentWhoseVersionCannotBeReadIsNotLaidAnew) {
    _journey.run("until 60 SHOW NEW SCREEN: home");
    _journey.exit();
    // A reinstallation would take it away.
    putFile(_root / "episodes/mine", "");
    setFarSideAway(true);
    _journey.play("home");
    EXPECT_EQ(_journey.count("INSTALL VERSION UNREADABLE"), 1);
    EXPECT_EQ(_journey.count("SAVE INSTALL VERSION"), 0) << "the content was installed again";
    EXPECT_TRUE(isContentWhole({"mine"}));
    setFarSideAway(false);
    // The second launch can read the version again and must find it unchanged, so that the content
    // is still not installed anew.
    _journey.exit();
    _journey.play("home");
    EXPECT_EQ(_journey.count("SAVE INSTALL VERSION"), 0) << "the content was installed again";
    EXPECT_TRUE(isContentWhole({"mine"}));
}

TEST_P(LinkedStoresTest, NothingIsRemovedOrLaidWhileTheVersionCannotBeRecorded) {
    for (const char* missing : {"config.xml", "global"}) {
        SCOPED_TRACE(missing);
        // In the second round this launch also repairs the first: with the stores back, it
        // installs what was removed, so both rounds start from whole content.
        _journey.run("until 60 SHOW NEW SCREEN: home");
        _journey.exit();
        putFile(_root / "episodes/mine", "");
        fs::remove_all(_root / missing);
        // Taken after the removal, so the comparison asks that the launch neither fills the gap
        // nor clears away what is left.
        const FolderContents before = contentsOf(_root);
        setFarSideAway(true);
        EXPECT_TRUE(nextNoticeIs("updateError"));
        EXPECT_EQ(_journey.count("UNABLE TO INSTALL: THE INSTALL VERSION CANNOT BE RECORDED"), 1);
        EXPECT_TRUE(contentsOf(_root) == before) << "content was removed or laid";
        _journey.exit();
        setFarSideAway(false);
    }
    // Back, they let the next start install what is missing, and record it.
    _journey.run("until 60 SHOW NEW SCREEN: home");
    // The extra file is not named as allowed here, unlike in the test before. It has to be gone,
    // which shows that the content was really laid anew.
    EXPECT_TRUE(isContentWhole());
}

INSTANTIATE_TEST_SUITE_P(Stores, LinkedStoresTest, testing::Values(Linked{"stores", false}), nameOf);

}  // namespace
}  // namespace test
