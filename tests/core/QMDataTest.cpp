#include "core/QMData.h"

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
    FullDisk() : _handler(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &_before);
        const rlimit limit{1, _before.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &_before);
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
    EXPECT_EQ(readFile(file(".nomedia")), "");

    data().saveEpisode("56", rounds);
    EXPECT_EQ(data().loadEpisode("56"), rounds);
    data().saveEpisode("76", rounds);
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
    EXPECT_TRUE(data().getGlobalEpisode("76").is_null());
    ASSERT_TRUE(data().updateGlobalEpisode("76", summary));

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

    bool updated = true;
    {
        const FullDisk fullDisk;
        data().saveEpisode("56", json::array({1, 2, 3}));
        data().saveNotificationState(false);
        updated = data().updateGlobalEpisode("76", summary);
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
    for (const char* text : {R"({"version": "[", "updateDate": "0"})", R"({"version": 3, "updateDate": "soon"})"}) {
        test::putFile(run.documents() / "stores/properties.json", text);
        EXPECT_FALSE(data().getInstallVersion()) << text;
        EXPECT_FALSE(data().getUpdateDate()) << text;
    }
}

}  // namespace
}  // namespace qm
