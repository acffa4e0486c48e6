/*
 * Exercises what is kept on disk for the player: progress per episode, the scores shared by all
 * episodes, and small settings. The fixture gives each test its own TestRun, and a restart between
 * a write and a check shows that the value outlives the run. Damage is made by putting broken
 * files in place, and a full disk by FullDisk. Score updates must be on disk when they return,
 * while episode saves may still be waiting for a frame, a flush or a restart.
 */
#include "core/QMData.h"

#include <fmt/core.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <nlohmann/json.hpp>

#include "core/QMGlobals.h"
#include "platform/runtime/Files.h"
#include "support/TestRun.h"

namespace qm {
namespace {

using nlohmann::json;

/// While it lives, no file grows beyond a few bytes.
class FullDisk {
public:
    // The signal is ignored before the limit is set, for its default action would end the process
    // at the first write that is too long.
    FullDisk() : _handler(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &_before);
        // Only the soft limit drops to 1 byte. An unprivileged process could not raise a lowered
        // hard limit again.
        const rlimit limit{1, _before.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &_before);
        // Restored after the limit is lifted, so that no write meets the limit under the old
        // handler.
        std::signal(SIGXFSZ, _handler);
    }

private:
    void (*_handler)(int);
    rlimit _before{};
};

class QMDataTest : public testing::Test {
protected:
    static QMData& data() { return QMData::inst(); }
    static std::filesystem::path file(std::string_view name) { return QMGlobals::USER_DIR() / name; }

    test::TestRun run;
    const json rounds = json::parse(R"([{"roundID": 2}])");
    const json summary = {{"wonPrize", true}};
};

TEST_F(QMDataTest, ProgressIsReadBackAtOnceAndAClearIsNotOvertaken) {
    EXPECT_TRUE(data().loadEpisode("56").is_null());
    // An empty file, as opposed to no file. Android's media scanner skips a folder that holds
    // .nomedia.
    EXPECT_EQ(readFile(file(".nomedia")), "");

    data().saveEpisode("56", rounds);
    EXPECT_EQ(data().loadEpisode("56"), rounds);
    data().saveEpisode("76", rounds);
    // The clear follows a save that may still be waiting to be written, and must win over it.
    data().clearEpisode("76");
    run.restart();

    EXPECT_EQ(readFile(file("episode_data_56.json")), "[\n    {\n        \"roundID\": 2\n    }\n]");
    EXPECT_EQ(readFile(file("episode_data_76.json")), "[]");
    EXPECT_EQ(data().loadEpisode("76"), json::array());
}

TEST_F(QMDataTest, ProgressThatIsNoArrayCountsAsAbsent) {
    for (const char* text : {"{}", "[1, ", ""}) {
        test::putFile(file("episode_data_56.json"), text);
        EXPECT_TRUE(data().loadEpisode("56").is_null()) << text;
    }
}

TEST_F(QMDataTest, EveryDamagedPlayerFileIsKeptAsideBeforeItIsWrittenOver) {
    struct Case {
        std::filesystem::path file;
        std::function<void()> readAndWrite;
        std::function<bool()> holdsWhatWasWritten;
    };
    const Case cases[] = {
        {file("episode_data_56.json"),
         [&] {
             data().loadEpisode("56");
             data().saveEpisode("56", rounds);
         },
         [&] { return data().loadEpisode("56") == rounds; }},
        {run.documents() / "stores/properties.json",
         [] {
             data().getInstallVersion();
             data().saveInstallVersion(Version{2, 1, 9});
         },
         [] {
             return data().getInstallVersion() == Version{2, 1, 9};
         }},
        {run.documents() / "stores/notifications.json",
         [] {
             data().getNotificationState();
             data().saveNotificationState(true);
         },
         [] { return data().getNotificationState(); }},
    };
    for (const auto& [path, readAndWrite, holdsWhatWasWritten] : cases) {
        SCOPED_TRACE(path);
        test::putFile(path, R"({"version": )");
        readAndWrite();
        // Finishes waiting writes, so that none brings the file back after it is removed.
        Files::inst().flush();
        std::filesystem::remove(path);
        // The second kind of damage is a folder in the file's place: it cannot be read as text,
        // yet must be moved aside whole.
        std::filesystem::create_directory(path);
        readAndWrite();
        // One for each kind of damage. The count starts again with each restart, so it is 2 for
        // every path.
        EXPECT_EQ(run.count("MOVE UNREADABLE"), 2);
        run.restart();
        EXPECT_TRUE(holdsWhatWasWritten());
        const auto aside = [&](int number) {
            return std::filesystem::path(path).replace_extension(fmt::format("unreadable-{}.json", number));
        };
        EXPECT_EQ(readFile(aside(1)), R"({"version": )");
        EXPECT_TRUE(std::filesystem::is_directory(aside(2)));
    }
}

TEST_F(QMDataTest, WhatAKillLeftOfAWriteGoesAndNothingElse) {
    test::putFile(file(".nomedia"), "");
    const std::string leftOver[] = {".episode_data_56.json.tmp", ".globalscores.json.tmp", "..nomedia.tmp"};
    for (const std::string& name : leftOver) {
        test::putFile(file(name), "[{");
    }
    // A leftover is a dot, the name of a file written here, then .tmp. These differ by one detail
    // each: a foreign name, a second .tmp, no leading dot. The last has a fitting name but is a
    // folder.
    const std::string users[] = {".notes.tmp", ".episode_data_56.json.tmp.tmp", "episode_data_56.json.tmp",
                                 ".episode_data_76.json.tmp/kept"};
    for (const std::string& name : users) {
        test::putFile(file(name), "mine");
    }
    // The link is named like a leftover and points at a file of the user; neither may go.
    std::filesystem::create_symlink(file(users[0]), file(".episode_data_77.json.tmp"));
    run.restart();

    data().getGlobal();
    for (const std::string& name : leftOver) {
        EXPECT_FALSE(isThere(file(name))) << name;
    }
    for (const std::string& name : users) {
        EXPECT_EQ(readFile(file(name)), "mine") << name;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(file(".episode_data_77.json.tmp")));
}

TEST_F(QMDataTest, AnIdCannotLeaveTheDataFolder) {
    data().saveEpisode("/../../escaped", rounds);
    data().clearEpisode("/../../escaped");
    run.restart();
    EXPECT_EQ(listFolder(QMGlobals::EPISODES_DIR()).size(), 1);
}

TEST_F(QMDataTest, SummariesAddUpAndAreOnDiskAtOnce) {
    EXPECT_EQ(data().getGlobal(), json::object());
    EXPECT_EQ(data().getGlobalEpisode("56"), json::object());

    ASSERT_TRUE(data().updateGlobalEpisode("56", summary));
    // Once there is a score file, an episode that is not in it gives null; without a file it gave
    // an empty object.
    EXPECT_TRUE(data().getGlobalEpisode("76").is_null());
    ASSERT_TRUE(data().updateGlobalEpisode("76", summary));

    // Read with no flush or restart in between, so the updates must have reached the disk when
    // they returned.
    EXPECT_EQ(json::parse(readFile(file("globalscores.json")).value()),
              (json{{"episode_56", summary}, {"episode_76", summary}}));
}

TEST_F(QMDataTest, EveryUnreadableScoreFileIsKeptAside) {
    const std::vector<std::string> damaged = {R"({"episode_1": {"wonPri)", "[1]", "null"};
    for (const std::string& text : damaged) {
        test::putFile(file("globalscores.json"), text);
        EXPECT_EQ(data().getGlobal(), json::object());
        ASSERT_TRUE(data().updateGlobalEpisode("56", summary));
        EXPECT_EQ(data().getGlobal(), (json{{"episode_56", summary}}));
    }
    for (std::size_t index = 0; index < damaged.size(); ++index) {
        EXPECT_EQ(readFile(file("globalscores.unreadable-" + std::to_string(index + 1) + ".json")), damaged[index]);
    }
}

TEST_F(QMDataTest, AFullDiskLosesNothing) {
    data().saveEpisode("56", rounds);
    data().saveNotificationState(true);
    ASSERT_TRUE(data().updateGlobalEpisode("56", summary));

    // Starts as true, so that only a failed update turns it false. It is checked after the block
    // because the limit holds for the whole process, including any file that test output goes to.
    bool updated = true;
    {
        const FullDisk fullDisk;
        data().saveEpisode("56", json::array({1, 2, 3}));
        data().saveNotificationState(false);
        updated = data().updateGlobalEpisode("76", summary);
        // The waiting saves must be tried while the limit is still in force.
        run.frames(1);
    }

    EXPECT_FALSE(updated);
    EXPECT_EQ(run.count("UNABLE TO SAVE EPISODE"), 1);
    EXPECT_EQ(data().loadEpisode("56"), rounds);
    EXPECT_EQ(data().getGlobal(), (json{{"episode_56", summary}}));
    EXPECT_TRUE(data().getNotificationState());
}

TEST_F(QMDataTest, SettingsOutliveTheRunAndCanBeCleared) {
    const WallTime date{1'461'319'200'123ms};
    EXPECT_FALSE(data().getNotificationState());
    data().saveInstallVersion(Version{2, 1, 9});
    data().saveUpdateDate(date);
    run.restart();

    EXPECT_EQ(data().getInstallVersion(), (Version{2, 1, 9}));
    EXPECT_EQ(data().getUpdateDate(), date);

    data().saveInstallVersion(std::nullopt);
    data().saveUpdateDate(std::nullopt);
    EXPECT_FALSE(data().getInstallVersion());
    EXPECT_FALSE(data().getUpdateDate());
}

TEST_F(QMDataTest, DamagedSettingsCountAsAbsent) {
    // A version stored as the number 3 counts as absent just like one that cannot be parsed, and
    // so does a date of 0.
    for (const char* text : {R"({"version": "[", "updateDate": "0"})", R"({"version": 3, "updateDate": "soon"})"}) {
        test::putFile(run.documents() / "stores/properties.json", text);
        EXPECT_FALSE(data().getInstallVersion()) << text;
        EXPECT_FALSE(data().getUpdateDate()) << text;
    }
}

}  // namespace
}  // namespace qm
