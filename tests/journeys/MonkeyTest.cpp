#include <gtest/gtest.h>

#include "core/QMGlobals.h"
#include "core/QMScreenManager.h"
#include "journeys/Journey.h"

namespace test {
namespace {

std::string currentScreen() {
    const auto& screen = qm::QMScreenManager::curScreen();
    return screen ? screen->id() : "";
}

/// What a patient parent would try next.
std::string_view wayOut(Journey& journey) {
    constexpr std::pair<std::string_view, std::string_view> WAYS[] = {
        {"alert_close_cord", "drag alert_close_cord 0 120"},
        {"help_btn_ignore", "tap help_btn_ignore"},
        {"alert_blank_btn", "tap alert_blank_btn"},
        {"ui_btn_home", "tap ui_btn_home"},
    };
    for (const auto& [picture, command] : WAYS) {
        if (journey.shows(picture)) {
            return command;
        }
    }
    // With no show to hear, only the hidden gesture leads out of the game. A tap ends the guide's film.
    return currentScreen() == "game" ? "hold 50 50 5.5 \n wait 1.5 \n tap alert_blank_btn" : "tap 500 200";
}

/// Lets the television fall silent, and finds the way back to a home menu whose top bar answers.
void expectAWayHome(Journey& journey) {
    journey.run("silence \n wait 25");
    for (int attempt = 0; currentScreen() != "home" || qm::QMScreenManager::curPopup(); ++attempt) {
        ASSERT_LT(attempt, 25) << "stuck on the screen " << currentScreen();
        journey.run(wayOut(journey));
        journey.run("wait 4");
    }
    journey.run("tap ui_btn_info \n wait 2");
    EXPECT_TRUE(journey.shows("alert_btn_frame")) << "the top bar is locked";
}

struct Rampage {
    const char* name;
    std::uint64_t seed;
    platform::PixelSize size;
    bool hasWatermarkDetector = true;
    /// Of the installed content.
    const char* lostPath = nullptr;
};

class MonkeyTest : public testing::TestWithParam<Rampage> {};

// The journey itself fails on every error, missing picture and overflowing text on the way.
TEST_P(MonkeyTest, BreaksNothingAndLeavesAWayHome) {
    const Rampage& rampage = GetParam();
    Journey journey({.size = rampage.size, .seed = rampage.seed, .hasWatermarkDetector = rampage.hasWatermarkDetector});
    if (rampage.lostPath != nullptr) {
        journey.play("home");
        ASSERT_GT(std::filesystem::remove_all(journey.documents() / qm::QMGlobals::APP_ROOT / rampage.lostPath), 0);
    }
    journey.run("monkey 240");
    expectAWayHome(journey);
    journey.exit();

    journey.run("monkey 30");
    expectAWayHome(journey);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest,
                         testing::Values(Rampage{"tablet", 1, {1024, 768}}, Rampage{"wide", 2, {1280, 720}},
                                         Rampage{"phone", 3, {480, 320}}, Rampage{"noDetector", 4, {1024, 640}, false},
                                         Rampage{"damagedEpisode", 5, {1024, 576}, true, "episodes/ep76/data.xml"}),
                         [](const auto& each) { return each.param.name; });

TEST(Monkey, TouchesTenTimesASecondAndRepeatsItself) {
    const auto rampage = [] {
        Journey journey({.seed = 6});
        journey.run("monkey 60");
        EXPECT_EQ(journey.count("@touches 600"), 1);
        return std::pair(journey.lines().size(), journey.texts());
    };
    EXPECT_EQ(rampage(), rampage());
}

}  // namespace
}  // namespace test
