#include <fmt/core.h>
#include <gmock/gmock.h>

#include "core/QMGlobals.h"
#include "core/QMScreenManager.h"
#include "display/screens/ScreenHome.h"
#include "display/screens/prizes/MyPrizesPrizes.h"
#include "display/screens/prizes/ScreenMyPrizes.h"
#include "journeys/Journey.h"
#include "platform/runtime/Files.h"

namespace qm {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsSupersetOf;

constexpr char SCORES[] = R"({"episode_56": {"wonPrize": true, "totalYearSpheres": 3},
                              "episode_57": {"wonPrize": false, "totalYearSpheres": 7},
                              "episode_76": {"wonPrize": true}})";

class MyPrizes : public testing::Test, protected test::Journey {
protected:
    std::filesystem::path scoreFile() const { return documents() / "QuagmarshAssets/data/globalscores.json"; }
    void storeScores(std::string_view text) { ASSERT_FALSE(replaceFile(scoreFile(), text)); }

    void enter() { run("tap home_btn_my_prizes \n until 5 SHOW NEW SCREEN: myPrizes \n wait 0.6"); }
    void goHome() { run("tap ui_btn_home \n until 5 SHOW NEW SCREEN: home \n wait 1.5"); }
    void back() { run("tap ui_btn_menu \n wait 1.2"); }
    void openShelves() { run("tap my_prizes_btn_year_spheres \n wait 1.1"); }
    void tapSeason(int season) { run(fmt::format("tap my_prizes_title_season_{}", season)); }

    void openSeason(int season) {
        tapSeason(season);
        run("wait 1.3");
    }

    void startInSeason(int season) {
        play("home");
        enter();
        openSeason(season);
    }

    void arriveAfterWin(int season, std::string_view state) {
        QMScreenManager::inst().showScreen<ScreenMyPrizes>({.state = state},
                                                           EpisodeData{"56", std::to_string(season), "2"});
        run("until 5 SHOW NEW SCREEN: myPrizes");
    }

    void openAfterWin(int season, std::string_view state) {
        arriveAfterWin(season, state);
        run("wait 1.6");
    }

    /// The floor line of the lowest or the highest shelf on show.
    double lowestShelf() { return pictures("my_prizes_floor").back().bottom(); }
    double highestShelf() { return pictures("my_prizes_floor").front().bottom(); }

    void expectOnlySeasonSelect() {
        EXPECT_EQ(pictures("my_prizes_season_selection_bg").size(), 4);
        for (const char* name :
             {"my_prizes_floor", "my_prizes_soil", "my_prizes_menu_bg", "my_prizes_season_sign", "ui_btn_menu"}) {
            EXPECT_FALSE(shows(name)) << name;
        }
    }
};

class MyPrizesAtHeight : public MyPrizes, public testing::WithParamInterface<int> {
protected:
    MyPrizesAtHeight() { setup().size = {1024, GetParam()}; }
};

INSTANTIATE_TEST_SUITE_P(Screens, MyPrizesAtHeight, testing::Values(768, 576), testing::PrintToStringParamName());

TEST_P(MyPrizesAtHeight, EverySeasonTabAndPrizeIsReachedByTouchAndLeftAgain) {
    storeScores(SCORES);
    play("home");
    enter();
    for (int season = 1; season <= SEASON_COUNT; ++season) {
        expectOnlySeasonSelect();
        openSeason(season);
        for (const PrizePlace& place : prizePlaces(season)) {
            const PrizeID prize = place.prize;
            SCOPED_TRACE(prize.pictureName());
            const bool won = prize.id == 56 || prize.id == 76;
            EXPECT_EQ(shows(prize.pictureName()), won);
            EXPECT_EQ(shows(prize.overlayName()), !won);

            run(fmt::format("tap {} \n wait 1", won ? prize.pictureName() : prize.overlayName()));
            EXPECT_THAT(texts(), Contains(fmt::format("Series {} Show {}", season, prize.episode)));
            EXPECT_TRUE(shows(won ? "alert_text_winner" : "alert_text_still_to_win"));
            EXPECT_TRUE(shows(prize.pictureName()));
            EXPECT_EQ(pictures(prize.overlayName()).size(), won ? 0 : 2);
            run("drag alert_episode_title_bg 0 -30 \n until 1 POPUP CLOSED \n wait 0.7");
        }
        openShelves();
        EXPECT_FALSE(shows("my_prizes_pipe"));
        EXPECT_THAT(texts(), Contains(testing::StartsWith(fmt::format("SEASON {} SHOW", season))));
        run("tap my_prizes_btn_tv_prizes \n wait 1.2");
        EXPECT_TRUE(shows("my_prizes_pipe"));
        EXPECT_FALSE(shows("my_prizes_soil"));
        back();
    }
    EXPECT_EQ(count("MyPrizesPrizes] GET ASSETS:"), SEASON_COUNT) << "a change of tab keeps the pictures";
    goHome();
}

TEST_P(MyPrizesAtHeight, AWinOpensItsSeasonUnderTheNextTimeNotice) {
    storeScores(SCORES);
    play("home");
    openAfterWin(1, ScreenMyPrizes::STATE_PRIZES);
    EXPECT_TRUE(shows("prize_s1e2_prize"));
    EXPECT_TRUE(shows("my_prizes_title_season_1"));
    EXPECT_TRUE(shows("alert_top_panel"));
    EXPECT_EQ(count("COLLECTED YS: 10"), 1);
    EXPECT_EQ(count(R"(DATA: {"episode":"2","id":"56","season":"1","state":"state_prizes"})"), 1);
    back();
    EXPECT_FALSE(shows("alert_top_panel"));
    expectOnlySeasonSelect();

    openAfterWin(4, ScreenMyPrizes::STATE_YEAR_SPHERE);
    EXPECT_TRUE(shows("my_prizes_soil"));
    EXPECT_GT(pictures("my_prizes_menu_btn_selected").at(0).center().x, 512);

    openAfterWin(5, ScreenMyPrizes::STATE_PRIZES);
    expectOnlySeasonSelect();
}

TEST_P(MyPrizesAtHeight, ShelvesComeToRestWithinTheirLimits) {
    startInSeason(2);
    openShelves();
    const double firstFloor = GetParam() / 2.0 + 150;
    ASSERT_DOUBLE_EQ(highestShelf(), firstFloor);

    run("drag 100 200 0 200");
    EXPECT_NEAR(highestShelf(), firstFloor + 50, 5) << "beyond the limit they follow a quarter of the way";
    run("wait 1");
    EXPECT_DOUBLE_EQ(highestShelf(), firstFloor);

    run("drag 100 400 0 -200 \n wait 0.1 \n hold 100 400 0.2");
    const double caught = lowestShelf();
    run("wait 1");
    EXPECT_DOUBLE_EQ(lowestShelf(), caught) << "a touch stops a throw";

    run("drag 100 500 0 -450 \n drag 100 500 0 -450 \n drag 100 500 0 -450 \n wait 3");
    EXPECT_THAT(texts(), Contains("SEASON 2 SHOW 13"));
    EXPECT_NEAR(lowestShelf(), firstFloor + 100 - pictures("my_prizes_floor").back().height, 0.01);
}

TEST_F(MyPrizes, ASeasonOfOneShelfOrNoneStaysInView) {
    play("home");
    const auto config = std::make_shared<pugi::xml_document>();
    config->load_string(R"(<config><episodes><episode id="56" season="1" episode="x"/></episodes></config>)");
    QMGlobals::setConfigXML(config);
    enter();
    openSeason(1);
    openShelves();
    run("drag 100 600 0 -500 \n wait 3");
    EXPECT_THAT(texts(), ElementsAre("SEASON 1 SHOW 0", "0 out of 7 won!"));

    back();
    openSeason(2);
    openShelves();
    run("drag 100 600 0 -500 \n drag 100 200 0 500 \n wait 3");
    EXPECT_TRUE(shows("my_prizes_soil"));
    EXPECT_FALSE(shows("my_prizes_floor"));
}

TEST_F(MyPrizes, TheCardTellsWhenTheShowIsNextOn) {
    setup().now = "2027-01-20 12:00:00";
    startInSeason(4);
    run("tap prize_s4e1_overlay \n wait 1");
    EXPECT_THAT(texts(), Contains("currently off air"));
    run("tap alert_tx_bg \n wait 1");
    EXPECT_TRUE(shows("alert_tx_bg")) << "a tap springs back";
    run("drag alert_tx_bg 0 70 \n wait 1 \n tap prize_s4e2_overlay \n wait 1");
    EXPECT_THAT(texts(), Contains("Next on KRTV 13/2/2027"));
    goHome();
    EXPECT_FALSE(shows("alert_tx_bg"));
}

TEST_F(MyPrizes, ACardSpringsBackOrGoesByHowFarItIsDragged) {
    startInSeason(1);
    // Upwards it follows the finger, downwards half as far.
    for (const auto& [fingerMoves, closes] : {std::pair{-8, false}, {-15, true}, {50, false}, {60, true}}) {
        SCOPED_TRACE(fingerMoves);
        run("tap prize_s1e3_overlay \n wait 1.2");
        const double restY = pictures("alert_tx_bg").at(0).y;
        run(fmt::format("drag alert_tx_bg 0 {} \n wait 1", fingerMoves));
        if (closes) {
            EXPECT_FALSE(shows("alert_tx_bg"));
        } else {
            EXPECT_DOUBLE_EQ(pictures("alert_tx_bg").at(0).y, restY);
            run("drag alert_tx_bg 0 -30 \n wait 1");
        }
    }
}

TEST_F(MyPrizes, TheTopBarComesBackAfterACardThatFollowedANotice) {
    run("wait 1 \n status micdenied error");
    play("home");
    run("drag alert_close_cord 0 120 \n wait 2");
    enter();
    openSeason(4);
    run("tap ui_error_mic \n wait 1 \n drag alert_close_cord 0 120 \n wait 0.7");
    run("tap prize_s4e1_overlay \n wait 1 \n drag alert_tx_bg 0 70 \n wait 1");
    goHome();
}

TEST_F(MyPrizes, DamagedScoresWinNothingAndAreLeftAlone) {
    struct Case {
        std::string file;
        std::size_t spheres;
        std::string result;
    };
    const Case cases[] = {
        {R"({"episode_56": {"totalYearSpheres": 3}})", 3, "3 out of 7 won!"},
        {R"({"episode_56": {"totalYearSpheres": 90000000, "wonPrize": "yes"}})", 7, "90000000 out of 7 won!"},
        {R"({"episode_56": {"totalYearSpheres": -4}})", 0, "0 out of 7 won!"},
        {R"({"episode_56": {"totalYearSpheres": 1e300}, "episode_57": [1]})", 0, "0 out of 7 won!"},
        {R"({"episode_56": {"wonPrize": true, "totalYe)", 0, "0 out of 7 won!"},
    };
    play("home");
    for (const auto& [file, spheres, result] : cases) {
        SCOPED_TRACE(file);
        storeScores(file);
        enter();
        openSeason(1);
        EXPECT_TRUE(shows("prize_s1e2_overlay"));
        const int objectsWithoutShelves = DisplayObject::liveCount();
        openShelves();
        EXPECT_EQ(pictures("my_prizes_year_sphere").size(), spheres);
        EXPECT_LT(DisplayObject::liveCount() - objectsWithoutShelves, 200);
        EXPECT_THAT(texts(), IsSupersetOf({std::string("SEASON 1 SHOW 2"), result}));
        goHome();
        EXPECT_EQ(readFile(scoreFile()), file);
    }
}

TEST_F(MyPrizes, PrizesWithoutPicturesAreLeftOut) {
    play("home");
    std::filesystem::remove_all(QMGlobals::GLOBAL_DIR() / "x1/prizesS2");
    enter();
    openSeason(2);
    EXPECT_TRUE(shows("my_prizes_floor"));
    EXPECT_EQ(count("PRIZE LEFT OUT"), 8);
}

TEST_F(MyPrizes, AChangeOfMindAtAnyMomentEndsInTheRightView) {
    play("home");
    enter();
    const std::size_t bytesWithoutPrizes = TexturePage::liveBytes();
    for (const double pause : {0.1, 0.3, 0.5, 0.7}) {
        SCOPED_TRACE(pause);
        const std::string backSoon = fmt::format("wait {} \n tap ui_btn_menu \n", pause);
        tapSeason(4);
        run(backSoon + "wait 1.3");
        expectOnlySeasonSelect();
        EXPECT_EQ(TexturePage::liveBytes(), bytesWithoutPrizes);

        openSeason(4);
        run("tap my_prizes_btn_year_spheres \n" + backSoon + "wait 1.3");
        expectOnlySeasonSelect();

        // Straight back into the season whose pictures are about to be freed.
        openSeason(4);
        run(fmt::format("tap ui_btn_menu \n wait {}", 0.6 + pause / 2));
        openSeason(4);
        EXPECT_EQ(pictures("prize_s4e15_overlay").size(), 1);
        back();
    }
}

// The driver lets decoding finish between frames, so only calls within one frame can meet a load that is under way.
TEST_F(MyPrizes, ASetSurvivesBeingReleasedReloadedOrDisposedWhileItsPicturesDecode) {
    play("home");
    const std::size_t bytesWithoutPrizes = TexturePage::liveBytes();
    const auto set = make<MyPrizesPrizes>(4);
    set->load();
    set->hide(true);
    run("wait 0.5");
    EXPECT_FALSE(set->created()) << "pictures that are about to be freed build nothing";
    run("wait 0.7");
    EXPECT_EQ(TexturePage::liveBytes(), bytesWithoutPrizes);

    set->load();
    set->hide(true);
    set->load();
    run("wait 1.2");
    EXPECT_TRUE(set->created());
    EXPECT_EQ(set->children().size(), prizePlaces(4).size());

    set->load();
    set->dispose();
    run("wait 1.2");
    EXPECT_TRUE(set->children().empty());
    EXPECT_EQ(TexturePage::liveBytes(), bytesWithoutPrizes);
}

TEST_F(MyPrizes, WhatIsOnItsWayOutOpensNothing) {
    startInSeason(1);
    run("tap ui_btn_menu \n tap prize_s1e2_overlay \n tap my_prizes_btn_year_spheres \n wait 1.3");
    expectOnlySeasonSelect();
    EXPECT_FALSE(shows("alert_tx_bg"));

    arriveAfterWin(1, ScreenMyPrizes::STATE_PRIZES);
    QMScreenManager::inst().showScreen<ScreenHome>();
    run("wait 0.27");
    EXPECT_FALSE(shows("my_prizes_season_selection_bg"));
    run("until 5 SHOW NEW SCREEN: home");
    EXPECT_EQ(count("COLLECTED YS:"), 0) << "the next-time notice is called off";
}

TEST_F(MyPrizes, TabsIgnoreASecondPressWithinASecondAndOneThatStrays) {
    startInSeason(1);
    run("drag my_prizes_btn_year_spheres 0 -150 \n wait 1.2");
    EXPECT_FALSE(shows("my_prizes_soil"));
    EXPECT_EQ(pictures("my_prizes_menu_btn_selected").size(), 1);
    run("tap my_prizes_btn_year_spheres \n wait 0.7 \n tap my_prizes_btn_tv_prizes \n wait 1.5");
    EXPECT_TRUE(shows("my_prizes_soil"));
}

TEST_F(MyPrizes, TwentyVisitsLeaveNothingBehind) {
    play("home");
    std::pair<int, std::size_t> afterTwo;
    for (int visit = 1; visit <= 20; ++visit) {
        enter();
        const int season = visit % SEASON_COUNT + 1;
        if (visit % 3 == 0) {
            tapSeason(season);
        } else {
            openSeason(season);
            run(fmt::format("tap {} \n wait 1", prizePlaces(season).front().prize.overlayName()));
            run("drag alert_tx_bg 0 -30 \n wait 1");
            openShelves();
        }
        goHome();
        if (visit == 2) {
            afterTwo = {DisplayObject::liveCount(), TexturePage::liveBytes()};
        }
    }
    EXPECT_EQ(std::pair(DisplayObject::liveCount(), TexturePage::liveBytes()), afterTwo);
}

}  // namespace
}  // namespace qm
