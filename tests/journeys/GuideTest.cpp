#include <gmock/gmock.h>

#include "assets/ConfigDocument.h"
#include "core/QMAnalytics.h"
#include "core/QMGlobals.h"
#include "core/QMScreenRes.h"
#include "journeys/Journey.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Text.h"
#include "platform/scene/Stage.h"
#include "support/TestRun.h"

namespace {

using namespace qm;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

constexpr auto OPEN_HOW_TO_PLAY = "tap home_btn_how_to_play \n until 5 SHOW NEW SCREEN: howToPlay \n wait 1.6";
constexpr auto OPEN_GUIDE = "tap home_btn_tv_play_along \n until 5 SHOW NEW SCREEN: tvPlayAlong \n wait 0.6";
constexpr auto GO_HOME = "tap ui_btn_home \n until 5 SHOW NEW SCREEN: home \n wait 2.5";
constexpr auto PLAY_VIDEO = "tap tv_play_along_btn_play_video \n until 2 THE VIDEO HAS STARTED \n wait 0.2";
constexpr auto DONE = "tap tv_play_along_btn_done \n wait 0.6";

/// The texts of the elements at a path under the configuration's copy.
std::vector<std::string> copyAt(const std::string& path) {
    std::vector<std::string> texts;
    for (const auto& found : QMGlobals::COPY().select_nodes(path.c_str())) {
        texts.emplace_back(found.node().child_value());
    }
    return texts;
}

/// Starts on the home menu.
class GuideTest : public testing::Test {
protected:
    void SetUp() override { journey.play("home"); }

    void tapAt(const Rect& area) {
        journey.run("tap " + std::to_string(area.x + area.width / 2) + " " + std::to_string(area.y + area.height / 2));
    }

    void nextSlide() {
        tapAt(journey.pictures("how_to_play_btn_arrow_up").at(0));
        journey.run("wait 0.4");
    }

    void openTab(const std::string& label) { journey.run("tap tv_play_along_label_" + label + "\n wait 0.6"); }

    /// `entry` counts the information menu's buttons from 0.
    void openInfo(int entry) {
        journey.run("tap ui_btn_info \n wait 1.8");
        tapAt(journey.pictures("alert_btn_frame").at(entry));
        journey.run("wait 1.8");
    }

    void useCopy(const std::string& copy) {
        ConfigDocument::parse("<xml><copy>" + copy + "</copy></xml>").value().putInForce();
    }

    void expectWhollyOnScreen(std::string_view picture) {
        const Rect area = journey.pictures(picture).at(0);
        EXPECT_TRUE(area.x >= 0 && area.y >= 0 && area.right() <= QMScreenRes::SCREEN_WIDTH() &&
                    area.bottom() <= QMScreenRes::SCREEN_HEIGHT())
            << picture;
    }

    test::Journey journey;
};

/// The parameter is the screen's height.
class GuideTourTest : public GuideTest, public testing::WithParamInterface<int> {
    void SetUp() override {
        journey.setup().size = {1024, GetParam()};
        GuideTest::SetUp();
    }
};

INSTANTIATE_TEST_SUITE_P(Heights, GuideTourTest, testing::Values(768, 576), testing::PrintToStringParamName());

TEST_P(GuideTourTest, EverySlideShowsWithItsTextAndItsArrows) {
    journey.run(OPEN_HOW_TO_PLAY);
    const auto captions = copyAt("howToPlay/slides/slide");
    for (int slide = 0; slide < 6; ++slide) {
        if (slide > 0) {
            nextSlide();
        }
        expectWhollyOnScreen("how_to_play_image_0" + std::to_string(slide + 1));
        EXPECT_THAT(journey.texts(), ElementsAre(captions.at(slide)));
        EXPECT_EQ(journey.pictures("how_to_play_btn_arrow_up").size(), slide == 0 || slide == 5 ? 1U : 2U);
    }

    // Faster than the slides move, and more often than there are slides.
    const Rect previous = journey.pictures("how_to_play_btn_arrow_up").at(0);
    for (int press = 0; press < 7; ++press) {
        tapAt(previous);
    }
    journey.run("wait 0.4");
    for (int number = 1; number <= 6; ++number) {
        EXPECT_EQ(journey.shows("how_to_play_image_0" + std::to_string(number)), number == 1);
    }
    EXPECT_THAT(journey.texts(), ElementsAre(captions.at(0)));
    EXPECT_EQ(journey.count("@sound QMSFXPlayAlongWithKRTVDoneButton"), 10);
    EXPECT_EQ(journey.count("playalong.howtoplay.page"), 1);
    journey.run(GO_HOME);
}

TEST_P(GuideTourTest, EveryTabStepsThroughToListening) {
    journey.run(OPEN_GUIDE);
    expectWhollyOnScreen("tv_play_along_btn_play_video");
    for (const auto& [label, way] : {std::pair{"krtv", "krtv"}, {"vodlark", "vodlark"}, {"catch_up", "catchup"}}) {
        openTab(label);
        const auto captions = copyAt(std::string("whereToWatch/") + way + "/slide");
        for (std::size_t step = 1; step <= captions.size(); ++step) {
            const bool isLast = step == captions.size();
            expectWhollyOnScreen(std::string("tv_play_along_image_") + way + "_" + std::to_string(step));
            EXPECT_THAT(journey.texts(), Contains(captions[step - 1]));
            EXPECT_EQ(journey.shows("tv_play_along_btn_back"), step > 1 && !isLast);
            EXPECT_EQ(journey.shows("tv_play_along_btn_done"), !isLast);
            EXPECT_EQ(journey.shows("sync_alert_bg"), isLast);
            if (!isLast) {
                journey.run(DONE);
            }
        }
    }
    openTab("catch_up");
    EXPECT_TRUE(journey.shows("tv_play_along_image_catchup_3")) << "the current tab is not started again";

    openTab("krtv");
    journey.run(DONE);
    journey.run("tap tv_play_along_btn_back \n wait 0.6");
    EXPECT_TRUE(journey.shows("tv_play_along_image_krtv_1"));
    EXPECT_FALSE(journey.shows("tv_play_along_btn_back"));
    EXPECT_EQ(journey.count("playalong.videoguide.page"), 1);

    journey.run(GO_HOME);
    journey.run("wait 25");
    EXPECT_FALSE(journey.shows("help_btn_ignore")) << "the three listening chains end with the screen";
}

TEST_P(GuideTourTest, EveryInformationPopupOpensAndIsPulledAway) {
    for (int entry = 0; const std::string element : {"privacy", "stats", "tsandcs"}) {
        openInfo(entry++);
        EXPECT_THAT(journey.texts(), ElementsAre(copyAt(element + "/title").at(0), copyAt(element + "/copy").at(0)));
        expectWhollyOnScreen("alert_top_panel");
        expectWhollyOnScreen("alert_close_cord");
        journey.run("drag alert_close_cord 0 -60 \n until 1 POPUP CLOSED \n wait 2.5");
    }
}

TEST_F(GuideTest, LeavingHowToPlayAtOnceDoesNotBringItsArrowIn) {
    journey.run("tap home_btn_how_to_play \n until 5 SHOW NEW SCREEN: howToPlay \n wait 0.75");
    journey.run("tap ui_btn_home \n until 1 LEAVE SCREEN: howToPlay \n wait 0.35");
    EXPECT_FALSE(journey.shows("how_to_play_btn_arrow_up"));
}

TEST_F(GuideTest, InformationMenuOpensOnceAtATimeAndGoesWithTheScreen) {
    journey.run(OPEN_HOW_TO_PLAY);
    const int before = journey.count("SHOW POPUP");
    journey.run("tap ui_btn_info \n wait 1 \n tap ui_btn_info \n wait 1");
    EXPECT_EQ(journey.count("SHOW POPUP"), before + 1);

    journey.run(GO_HOME);
    EXPECT_FALSE(journey.shows("alert_top_panel"));
    openInfo(0);
    journey.run("tap ui_btn_info \n wait 1.8");
    EXPECT_EQ(journey.pictures("alert_btn_frame").size(), 3U);
}

TEST_F(GuideTest, StatisticsSwitchActsAtTheTapAndIsKept) {
    openInfo(1);
    journey.run("tap alert_play_along_reminder_btn_on");
    EXPECT_FALSE(QMAnalytics::inst().isActive());

    journey.kill();
    journey.play("home");
    openInfo(1);
    EXPECT_EQ(journey.count("LOG EVENT:"), 0);
    journey.run("tap alert_play_along_reminder_btn_off");
    EXPECT_TRUE(QMAnalytics::inst().isActive());
}

TEST_F(GuideTest, ListeningRunsOnBehindAnotherTabAndRestartsOnReturn) {
    journey.run(OPEN_GUIDE);
    for (int visit = 0; visit < 2; ++visit) {
        openTab("vodlark");
        journey.run(DONE);
        journey.run(DONE);
        openTab("guide");
        journey.run("wait 6");
    }
    journey.run("wait 12");
    EXPECT_FALSE(journey.shows("help_btn_ignore"));
    journey.run("wait 2.5");
    EXPECT_TRUE(journey.shows("help_btn_ignore"));
}

TEST_F(GuideTest, DonePressedOnTheMoveLeavesNothingOutOfPlace) {
    journey.run(OPEN_GUIDE);
    journey.run("tap tv_play_along_label_krtv \n wait 0.35 \n tap tv_play_along_btn_done \n wait 1");
    EXPECT_GE(journey.pictures("tv_play_along_btn_done").at(0).x,
              journey.pictures("tv_play_along_btn_back").at(0).right());

    journey.run("tap tv_play_along_label_guide \n tap tv_play_along_btn_done \n wait 1");
    EXPECT_FALSE(journey.shows("tv_play_along_image_krtv_3"));
}

TEST_F(GuideTest, VideoEndsAtATouchOrByItselfAndTheDisplayComesBack) {
    journey.run(OPEN_GUIDE);
    const Rect play = journey.pictures("tv_play_along_btn_play_video").at(0);
    const Rect tab = journey.pictures("tv_play_along_label_krtv").at(0);
    journey.run(PLAY_VIDEO);
    EXPECT_FALSE(journey.shows("tv_play_along_menu_bg"));

    tapAt(tab);
    EXPECT_TRUE(journey.shows("tv_play_along_menu_bg"));
    EXPECT_EQ(journey.count("BTN TRIGGERED: krtv"), 0) << "the touch was the video's alone";
    tapAt(play);
    EXPECT_EQ(journey.count("LOG ACTION: play video-guide"), 1);
    EXPECT_EQ(journey.count("VIDEO COMPLETE!"), 1);

    // A downloaded film comes before the shipped one; this one is short.
    test::putFile(QMGlobals::VIDEO_DIR() / "videoGuide.mp4",
                  readFile(QMGlobals::LOCAL_DIR() / "video/low/allPlay.mp4").value());
    journey.run("wait 0.5");
    journey.run(PLAY_VIDEO);
    journey.run("until 6 VIDEO COMPLETE!");
    EXPECT_TRUE(journey.shows("tv_play_along_menu_bg"));
}

TEST_F(GuideTest, MissingOrDamagedVideoCountsAsEnded) {
    namespace fs = std::filesystem;
    const test::TempFolder withoutFilms;
    fs::create_directory(withoutFilms.path() / "assets");
    for (const auto& entry : fs::directory_iterator(QMGlobals::LOCAL_DIR())) {
        if (const auto name = entry.path().filename(); name != "video") {
            fs::create_symlink(entry, withoutFilms.path() / "assets" / name);
        }
    }
    journey.exit();
    journey.setup().applicationFolder = withoutFilms.path();
    journey.play("home");
    journey.run(OPEN_GUIDE);

    constexpr auto PLAY_IN_VAIN = "tap tv_play_along_btn_play_video \n until 1 VIDEO COMPLETE! \n wait 0.6";
    journey.run(PLAY_IN_VAIN);
    test::putFile(QMGlobals::VIDEO_DIR() / "videoGuide.mp4", "no film");
    journey.run(PLAY_IN_VAIN);
    EXPECT_EQ(journey.count("VIDEO FAILED!"), 2);
    EXPECT_TRUE(journey.shows("tv_play_along_menu_bg"));
}

TEST_F(GuideTest, EpisodeHeardDuringTheVideoBringsTheDisplayBack) {
    journey.run(OPEN_GUIDE);
    const std::size_t withoutFilm = NativeStage::inst().children().size();
    journey.run(PLAY_VIDEO);
    journey.run("hear 56 120 \n until 10 SHOW NEW SCREEN: \n wait 0.5");
    EXPECT_TRUE(journey.shows("ui_btn_sound_on"));
    EXPECT_EQ(NativeStage::inst().children().size(), withoutFilm);
}

TEST_F(GuideTest, EpisodeHeardWhileTheGuideLoadsStillStartsTheGame) {
    journey.run("tap home_btn_tv_play_along \n hear 56 120 \n until 10 SHOW NEW SCREEN: game");
    EXPECT_FALSE(journey.shows("tv_play_along_menu_bg"));
}

TEST_F(GuideTest, MissingAndVeryLongTextsStayInTheirPanels) {
    std::string longText;
    for (int word = 0; word < 60; ++word) {
        longText += "history ";
    }
    const std::string slide = "<slide>" + longText + "</slide>";
    useCopy("<howToPlay><fontSize>900</fontSize><slides>" + slide + "</slides></howToPlay>" +
            "<whereToWatch><krtv><fontSize>big</fontSize>" + slide + "</krtv></whereToWatch>" + "<stats><copy>" +
            longText + longText + longText + "</copy></stats>");

    journey.run(OPEN_HOW_TO_PLAY);
    EXPECT_THAT(journey.texts(), Contains(trimmed(longText)));
    nextSlide();
    EXPECT_THAT(journey.texts(), Not(Contains(trimmed(longText))));
    journey.run(GO_HOME);

    journey.run(OPEN_GUIDE);
    openTab("krtv");
    EXPECT_THAT(journey.texts(), Contains(trimmed(longText)));
    openTab("vodlark");
    for (int entry = 0; entry < 2; ++entry) {
        openInfo(entry);
        expectWhollyOnScreen("alert_close_cord");
    }
}

TEST_F(GuideTest, TwentyVisitsLeaveNoMoreBehindThanTwo) {
    std::pair<int, std::size_t> afterTwo;
    const auto inUse = [] { return std::pair{DisplayObject::liveCount(), TexturePage::liveBytes()}; };
    for (int visit = 1; visit <= 20; ++visit) {
        journey.run(OPEN_HOW_TO_PLAY);
        journey.run(GO_HOME);
        journey.run(OPEN_GUIDE);
        journey.run("tap tv_play_along_label_krtv \n tap tv_play_along_label_vodlark");
        openInfo(visit % 3);
        journey.run(GO_HOME);
        if (visit == 2) {
            afterTwo = inUse();
        }
    }
    EXPECT_EQ(inUse(), afterTwo);
}

}  // namespace
