#include <fmt/core.h>
#include <gmock/gmock.h>

#include <random>
#include <set>

#include "assets/AssetUpdater.h"
#include "journeys/durability/FileOperations.h"
#include "journeys/game/GameJourney.h"
#include "platform/runtime/Text.h"
#include "support/FolderContents.h"
#include "support/OwnFileSystem.h"
#include "support/Unreadable.h"
#include "support/WebServer.h"
#include "support/ZipBuilder.h"

namespace test {
namespace {

namespace fs = std::filesystem;

constexpr int EPISODE = GameJourney::TABLE_EPISODE;
const std::string PROGRESS = "QuagmarshAssets/data/episode_data_56.json";
const std::string SCORES = "QuagmarshAssets/data/globalscores.json";
const std::string PROPERTIES = "stores/properties.json";
const std::string JOURNAL = "QuagmarshAssets/.staged/journal";

/// One episode that is played again here, and another that is not.
constexpr std::string_view FINISHED =
    R"({"episode_56":{"rounds":[],"totalYearSpheres":0,"wonPrize":true},
        "episode_76":{"rounds":[],"totalYearSpheres":3,"wonPrize":true}})";

/// Pictures and films are left out: they are large, and nothing here touches them. So are the statistics, which
/// gather with the time that passes.
FolderContents diskOf(const fs::path& documents) {
    FolderContents disk = contentsOf(documents, {".png", ".atf", ".mp4"});
    std::erase_if(disk, [](const auto& entry) { return entry.first.starts_with("measurements"); });
    return disk;
}

void restore(const fs::path& documents, const FolderContents& wanted) {
    const FolderContents found = diskOf(documents);
    for (const auto& [name, contents] : found) {
        if (!wanted.contains(name)) {
            fs::remove_all(documents / name);
        }
    }
    for (const auto& [name, contents] : wanted) {
        if (contents == FOLDER) {
            fs::create_directories(documents / name);
        } else if (!found.contains(name) || found.at(name) != contents) {
            putFile(documents / name, contents);
        }
    }
}

std::optional<std::string> fileOf(const FolderContents& disk, const std::string& name) {
    const auto found = disk.find(name);
    return found == disk.end() ? std::nullopt : std::optional(found->second);
}

/// The app never reads these, and a launch clears them away: what is written on its way to its place, and what an
/// update leaves on its way, staged files and downloads.
bool isLeftOver(const std::string& name) {
    return name.ends_with(".tmp") || name.ends_with(".zip") || name.find("/.staged") != std::string::npos;
}

/// Has every file operation of an action fail in turn, and has the app killed before each in turn.
///
/// A kill leaves the disk as it is at that moment, so one undisturbed pass that records the disk before each
/// operation gives what every kill would leave, and spares a launch for each.
class DurabilityTest : public testing::Test {
protected:
    struct Action {
        /// Brings the running app back to where the action starts. The disk is put back afterwards.
        std::function<void()> prepare;
        std::function<void()> perform;
        /// What must hold for the disk besides that each file is the old one or the new one.
        std::function<void(const FolderContents&, bool killed)> check;
        /// What must hold for the disk once the app has been launched again over it.
        std::function<void(const FolderContents&)> checkRelaunched = [](const FolderContents&) {};
    };

    DurabilityTest() { putFile(_game.scoreFile(), FINISHED); }

    /// What a kill before each file operation would leave, by the operation.
    using Kills = std::vector<std::pair<std::string, FolderContents>>;

    void disturbEveryOperation(const Action& action) {
        const Kills kills = recordKills(action);
        ASSERT_TRUE(_before != _after);
        ASSERT_THAT(kills, testing::Contains(testing::Key(testing::StartsWith("rename"))));

        for (const auto& [operation, disk] : kills) {
            inspect("killed before " + operation, disk, action, true);
        }
        // An action may take other paths after a failure, so the count goes on until nothing is left to fail.
        for (int victim = 0; failOperation(victim, action); ++victim) {
        }
        for (const auto& [disk, cause] : _outcomes) {
            expectLaunch(disk, cause, action);
        }
    }

    /// One undisturbed pass, which records the disk before each file operation.
    Kills recordKills(const Action& action) {
        action.prepare();
        _before = settledDisk();
        Kills kills;
        perform(action, [&](const std::string& operation) {
            kills.emplace_back(operation, diskOf(_game.documents()));
            return true;
        });
        _after = settledDisk();
        return kills;
    }

    bool isNew(const FolderContents& disk, const std::string& name) const {
        return fileOf(disk, name) == fileOf(_after, name);
    }

    /// Launches the app again over `disk`, each of its file operations put to `judge`, up to the home menu, and gives
    /// the disk that it leaves.
    FolderContents relaunch(const FolderContents& disk, const FileOperations::Judge& judge = {}) {
        _game.kill();
        restore(_game.documents(), disk);
        {
            const FileOperations watched(_game.documents(), judge);
            _game.run("until 60 SHOW NEW SCREEN: home");
        }
        return settledDisk();
    }

    /// Publishes an update, which the app finds at a launch and offers.
    void publishUpdate(const std::vector<ZipEntry>& episodes, const std::vector<ZipEntry>& global) {
        _server.publish("episodes.zip", zipOf(episodes));
        _server.publish("global.zip", zipOf(global));
        _server.publish("config.xml", fmt::format(R"(<xml><download>
            <episode><url>{}</url><timestamp>2026-11-30 09:00:00</timestamp></episode><global><url>{}</url></global>
        </download></xml>)",
                                                  _server.url("/episodes.zip"), _server.url("/global.zip")));
        _game.exit();
        _game.setup().settings["configUrl"] = _server.url("/config.xml");
        _game.run("until 5 SHOW NEW SCREEN: home \n wait 3");
        _game.setup().settings.clear();
    }

    /// The update, from the home menu with its notices pulled away.
    Action update(
        std::function<void(const FolderContents&, bool killed)> check = [](const FolderContents&, bool) {},
        std::function<void(const FolderContents&)> checkRelaunched = [](const FolderContents&) {}) {
        const auto dismissNotices = [this] {
            while (_game.shows("alert_close_cord")) {
                _game.run("drag alert_close_cord 0 120 \n wait 4");
            }
        };
        const auto perform = [this] {
            qm::AssetUpdater::inst().update(true);
            _game.run("wait 5");
        };
        return {dismissNotices, perform, std::move(check), std::move(checkRelaunched)};
    }

    WebServer _server;
    GameJourney _game;
    FolderContents _before;
    FolderContents _after;

private:
    FolderContents settledDisk() {
        platform::Files::inst().flush();
        return diskOf(_game.documents());
    }

    void perform(const Action& action, FileOperations::Judge judge) {
        const FileOperations watched(_game.documents(), std::move(judge));
        action.perform();
        platform::Files::inst().flush();
    }

    /// False when the action has fewer operations.
    bool failOperation(int victim, const Action& action) {
        action.prepare();
        platform::Files::inst().flush();
        restore(_game.documents(), _before);
        std::optional<std::string> failed;
        perform(action, [&, count = 0](const std::string& operation) mutable {
            if (count++ != victim) {
                return true;
            }
            failed = operation;
            return false;
        });
        if (failed) {
            inspect("failed " + *failed, settledDisk(), action, false);
        }
        return failed.has_value();
    }

    void inspect(const std::string& cause, const FolderContents& disk, const Action& action, bool killed) {
        SCOPED_TRACE(cause);
        std::set<std::string> names;
        for (const FolderContents* contents : {&disk, &std::as_const(_before), &std::as_const(_after)}) {
            for (const auto& entry : *contents) {
                names.insert(entry.first);
            }
        }
        for (const std::string& name : names) {
            EXPECT_TRUE(isLeftOver(name) || isNew(disk, name) || fileOf(disk, name) == fileOf(_before, name))
                << name << " is neither the old one nor the new one";
        }
        action.check(disk, killed);
        _outcomes.emplace(disk, cause);
    }

protected:
    void expectLaunch(const FolderContents& disk, const std::string& cause, const Action& action) {
        SCOPED_TRACE("the launch after: " + cause);
        const FolderContents relaunched = relaunch(disk);
        EXPECT_EQ(_game.count("SAVE INSTALL VERSION"), 0) << "the content was installed again";
        expectScoresKept();
        for (const auto& entry : relaunched) {
            EXPECT_FALSE(isLeftOver(entry.first)) << entry.first << " is left over";
        }
        action.checkRelaunched(relaunched);
    }

    void expectScoresKept() {
        EXPECT_EQ(_game.summary(56)["wonPrize"], true);
        EXPECT_EQ(_game.summary(76)["totalYearSpheres"], 3);
    }

private:
    /// Each different disk that was left, and the first thing that left it.
    std::map<FolderContents, std::string> _outcomes;
};

/// The episodes and the global content, which is all that an update changes.
FolderContents contentOf(const FolderContents& disk) {
    FolderContents trees;
    std::ranges::copy_if(disk, std::inserter(trees, trees.end()), [](const auto& entry) {
        return entry.first.starts_with("QuagmarshAssets/episodes/") ||
               entry.first.starts_with("QuagmarshAssets/global/");
    });
    return trees;
}

TEST_F(DurabilityTest, AnAnswer) {
    _game.join(EPISODE);
    _game.answer(1, "c");
    _game.reach("playeranswer", 1);
    // The game heeds no state for a few seconds after a jump, so each jump lands well ahead of its state.
    const auto askTheNext = [this] {
        _game.hear(EPISODE, 78);
        _game.reach("multiplechoicemc", 2);
    };
    const auto answer = [this] {
        _game.run("tap game_question_btn_label_a");
        _game.reach("playeranswer", 2);
    };
    disturbEveryOperation({askTheNext, answer, [](const FolderContents&, bool) {}});
}

TEST_F(DurabilityTest, ACompletion) {
    _game.letViewerLose(EPISODE);
    _game.join(EPISODE);
    const auto playAndSkipToTheResults = [this] {
        _game.hear(EPISODE, 55);
        _game.answer(1, "c");
        _game.reach("playeranswer", 1);
        _game.hear(EPISODE, 591);
        _game.reach("yearsphereresultplayer", 4);
    };
    const auto finish = [this] { _game.reach("showwinner", 1); };
    const auto check = [this](const FolderContents& disk, bool killed) {
        EXPECT_TRUE(isNew(disk, SCORES) || (killed && !isNew(disk, PROGRESS))) << "the episode is lost";
    };
    disturbEveryOperation({playAndSkipToTheResults, finish, check});
}

TEST_F(DurabilityTest, DamagedProgressThatCannotBeSetAsideIsNotWrittenOver) {
    putFile(_game.progressFile(EPISODE), "[damaged");
    const FileOperations noRoomAside(_game.documents(), [](const std::string& operation) {
        return !operation.starts_with("rename " + PROGRESS.substr(0, PROGRESS.size() - 5) + ".unreadable-");
    });
    _game.join(EPISODE);
    _game.answer(1, "c");
    _game.reach("playeranswer", 1);
    platform::Files::inst().flush();
    EXPECT_EQ(platform::readFile(_game.progressFile(EPISODE)), "[damaged");
    EXPECT_GT(_game.count("UNABLE TO SAVE EPISODE"), 0);
}

TEST_F(DurabilityTest, ProgressThatCannotBeReadForAMomentIsLeftAndNotWrittenOver) {
    const fs::path file = _game.progressFile(EPISODE);
    _game.join(EPISODE);
    _game.answer(1, "c");
    _game.reach("playeranswer", 1);
    _game.exit();
    const auto saved = platform::readFile(file);
    ASSERT_TRUE(saved);

    const std::pair<const char*, std::function<std::shared_ptr<void>()>> refusals[] = {
        {"Permission denied", [&] { return std::make_shared<Unreadable>(file); }},
        {"Input/output error",
         [&] {
             return std::make_shared<FileOperations>(
                 _game.documents(), [](const std::string& operation) { return operation != "read " + PROGRESS; });
         }},
    };
    for (const auto& [reason, refuse] : refusals) {
        SCOPED_TRACE(reason);
        _game.play("home");
        {
            const auto refused = refuse();
            _game.join(EPISODE);
        }
        // The disk gives the file again, but this play began without it.
        _game.answer(1, "a");
        _game.reach("playeranswer", 1);
        platform::Files::inst().flush();
        EXPECT_TRUE(platform::readFile(file) == saved) << "the progress was written over";
        EXPECT_EQ(_game.count(std::string("UNABLE TO LOAD EPISODE: ") + reason), 1);
        EXPECT_GT(_game.count("UNABLE TO SAVE EPISODE"), 0);
        _game.exit();
    }

    _game.play("home");
    _game.join(EPISODE, 78);
    _game.answer(2, "a");
    _game.reach("playeranswer", 2);
    platform::Files::inst().flush();
    EXPECT_EQ(_game.progress(EPISODE)[0]["answers"][0]["answer"], "answer_c");
}

TEST_F(DurabilityTest, AnUpdate) {
    const std::string content[] = {"episodes/ep56/events.xml", "episodes/ep57/events.xml", "global/notes.txt"};
    publishUpdate({{content[0], "<events/>"}, {content[1], "<events/>"}}, {{content[2], "new"}});
    const auto check = [&](const FolderContents& disk, bool killed) {
        const auto installed = std::ranges::count_if(
            content, [&](const std::string& file) { return isNew(disk, "QuagmarshAssets/" + file); });
        const bool whole = installed == std::ssize(content);
        EXPECT_TRUE(whole || !isNew(disk, PROPERTIES)) << "the update will not be offered again";
        EXPECT_TRUE(whole || killed || installed == 0) << "a failed update has changed the content";
    };
    const auto checkRelaunched = [&](const FolderContents& disk) {
        EXPECT_TRUE(contentOf(disk) == contentOf(_before) || contentOf(disk) == contentOf(_after))
            << "old and new content are mixed";
    };
    disturbEveryOperation(update(check, checkRelaunched));
}

TEST_F(DurabilityTest, AnUpdateThroughALinkToAnotherFileSystem) {
    // The far side lies in the documents folder, so that its files are watched and recorded with the rest.
    const fs::path linked = _game.documents() / "QuagmarshAssets/episodes";
    const fs::path farSide = _game.documents() / "far";
    fs::create_directory(farSide);
    OwnFileSystem own;
    if (!own.mount(farSide, 64 << 20)) {
        GTEST_SKIP() << "this machine lets no test mount a file system: " << std::strerror(errno);
    }
    fs::copy(linked, farSide, fs::copy_options::recursive);
    fs::remove_all(linked);
    fs::create_directory_symlink(farSide, linked);
    const std::string content[] = {"far/ep56/events.xml", "far/ep57/events.xml", "far/ep76/data.xml"};
    publishUpdate({{"episodes/ep56/events.xml", "<events/>"},
                   {"episodes/ep57/events.xml", "<events/>"},
                   {"episodes/ep76/data.xml", "<episode/>"}},
                  {{"global/notes.txt", "new"}});
    const auto check = [&](const FolderContents& disk, bool killed) {
        const auto installed =
            std::ranges::count_if(content, [&](const std::string& file) { return isNew(disk, file); });
        EXPECT_TRUE(installed == std::ssize(content) || killed || installed == 0)
            << "a failed update has changed the content";
    };
    const auto checkRelaunched = [&](const FolderContents& disk) {
        const auto far = [](const FolderContents& contents) {
            FolderContents tree;
            std::ranges::copy_if(contents, std::inserter(tree, tree.end()),
                                 [](const auto& entry) { return entry.first.starts_with("far/"); });
            return tree;
        };
        EXPECT_TRUE(far(disk) == far(_before) || far(disk) == far(_after)) << "old and new content are mixed";
        for (const auto& entry : disk) {
            EXPECT_FALSE(entry.first.ends_with(".tmp")) << entry.first << " is left over";
        }
        EXPECT_TRUE(fs::is_symlink(linked));
    };
    disturbEveryOperation(update(check, checkRelaunched));
}

TEST_F(DurabilityTest, AnUpdateThatFailsIsRolledBackWholeAcrossAKill) {
    // A folder stands where the last file of each pack goes, so that the other files are in when it fails.
    publishUpdate({{"episodes/ep56/events.xml", "<events/>"},
                   {"episodes/ep57/events.xml", "<events/>"},
                   {"episodes/ep58/events.xml", "<events/>"}},
                  {{"global/notes.txt", "new"}, {"global/blocked.txt", "new"}});
    putFile(_game.documents() / "QuagmarshAssets/episodes/ep58/events.xml/in-the-way", "");
    putFile(_game.documents() / "QuagmarshAssets/global/blocked.txt/in-the-way", "");
    std::map<FolderContents, std::string> disks;
    for (auto& [operation, disk] : recordKills(update())) {
        disks.emplace(std::move(disk), operation);
    }
    ASSERT_TRUE(contentOf(_after) == contentOf(_before));
    for (const auto& [disk, operation] : disks) {
        SCOPED_TRACE("the launch after a kill before " + operation);
        const FolderContents relaunched = relaunch(disk);
        EXPECT_TRUE(contentOf(relaunched) == contentOf(_before)) << "old and new content are mixed";
        EXPECT_FALSE(relaunched.contains(JOURNAL));
        EXPECT_EQ(_game.count("SAVE INSTALL VERSION"), 0) << "the content was installed again";
    }
}

TEST_F(DurabilityTest, AnInterruptedUpdateThatCannotGoOnIsRolledBackOrInstalledAnew) {
    const std::string content[] = {"episodes/ep56/events.xml", "episodes/ep57/events.xml", "global/notes.txt"};
    publishUpdate({{content[0], "<events/>"}, {content[1], "<events/>"}}, {{content[2], "new"}});
    const Kills kills = recordKills(update());
    // A kill that left some files new, and one that had nothing before it still to move in.
    const auto isNewIn = [&](const FolderContents& disk) {
        return [&](const std::string& file) { return isNew(disk, "QuagmarshAssets/" + file); };
    };
    const auto mixed = std::ranges::find_if(kills, [&](const auto& kill) {
        return kill.second.contains(JOURNAL) && std::ranges::any_of(content, isNewIn(kill.second)) &&
               !std::ranges::all_of(content + 1, std::end(content), isNewIn(kill.second));
    });
    ASSERT_NE(mixed, kills.end());
    const std::string stuck =
        "QuagmarshAssets/" + *std::ranges::find_if_not(content + 1, std::end(content), isNewIn(mixed->second));
    const auto naming = [](const std::string& name) {
        return [name](FolderContents& disk) {
            disk[JOURNAL] = platform::replaceAll(disk[JOURNAL], "episodes/ep57/events.xml", name);
        };
    };
    std::string randomBytes(300, '\0');
    std::ranges::generate(randomBytes, std::mt19937(7));

    // The first two moves of content fail: one in, and then one back out.
    const auto neitherWay = [refused = std::make_shared<int>(0)](const std::string& operation) {
        const bool isContent = operation.starts_with("rename QuagmarshAssets/episodes/") ||
                               operation.starts_with("rename QuagmarshAssets/global/");
        return !isContent || ++*refused > 2;
    };

    struct Case {
        const char* what;
        std::function<void(FolderContents&)> damage;
        FileOperations::Judge judge;
        bool givenUp = true;
    };
    const Case cases[] = {
        {"a file that cannot be moved in", [](FolderContents&) {},
         [&](const std::string& operation) { return operation != "rename " + stuck; }, false},
        {"a set that can go neither way", [](FolderContents&) {}, neitherWay},
        {"a cut-short journal", [](FolderContents& disk) { disk[JOURNAL].resize(disk[JOURNAL].size() - 6); }},
        {"a journal of random bytes", [&](FolderContents& disk) { disk[JOURNAL] = randomBytes; }},
        {"a journal that names the scores", naming("data/globalscores.json")},
        {"a journal that names the configuration", naming("config.xml")},
    };
    for (const auto& [what, damage, judge, givenUp] : cases) {
        SCOPED_TRACE(what);
        FolderContents disk = mixed->second;
        damage(disk);
        const FolderContents relaunched = relaunch(disk, judge);
        EXPECT_TRUE(contentOf(relaunched) == contentOf(_before)) << "old and new content are mixed";
        EXPECT_EQ(_game.count(givenUp ? "GAVE UP AN INTERRUPTED UPDATE" : "ROLLED BACK AN INTERRUPTED UPDATE"), 1);
        EXPECT_EQ(_game.count("SAVE INSTALL VERSION") > 0, givenUp) << "installed anew, or not";
        EXPECT_NE(fileOf(relaunched, "QuagmarshAssets/config.xml"), "<events/>");
        for (const auto& entry : relaunched) {
            EXPECT_FALSE(isLeftOver(entry.first)) << entry.first << " is left over";
        }
        expectScoresKept();
    }
}

}  // namespace
}  // namespace test
