#include <gtest/gtest.h>

#include <numeric>

#include "journeys/game/GameJourney.h"

namespace test {
namespace {

constexpr int TABLE = GameJourney::TABLE_EPISODE;
constexpr int PYRAMID = GameJourney::PYRAMID_EPISODE;
constexpr auto CLOSED_SPHERE = "year_sphere_shelf_year_sphere_closed";

/// Three right, as many as the best contestant has, and so a sphere: number 3.
void winFirstTableRound(GameJourney& game) {
    game.answer(1, "c");
    game.run("tap game_question_btn_label_b");
    game.answer(2, "a");
    game.answer(3, "true");
    game.answer(4, "a");
    game.pick(1, "year_sphere_table_ys_03");
}

TEST(WholeEpisodeTest, AWinnerGoesOnToMyPrizes) {
    GameJourney game;
    game.letViewerWin(TABLE);
    game.join(TABLE);
    winFirstTableRound(game);
    game.run("tap year_sphere_table_ys_04");  // one pick only
    game.predict(1, TABLE, 2);                // right, but no sphere is tapped: the first on the board is given
    game.answer(5, "a");
    game.answer(6, "true");
    game.answer(7, "c");
    game.reach("questionanswer", 8);
    EXPECT_TRUE(game.says("No answer selected"));
    game.reach("yearspherewinner", 3);
    EXPECT_TRUE(game.says("Mabel won. You don't collect a Year Sphere"));
    game.predict(2, "yes");
    game.pick(4, "year_sphere_table_ys_12");
    game.answer(9, "b");
    game.answer(10, "false");
    game.answer(11, "a");
    game.answer(12, "true");
    game.reach("questionpointtotal", 5);
    EXPECT_TRUE(game.says("Oscar and Mabel must now battle it out"));
    game.pick(5, "year_sphere_table_ys_11");
    game.predict(3, TABLE, 3);
    game.predict(4, "no");
    game.pick(7, "year_sphere_table_ys_08");

    game.reach("yearsphereresultplayer", 1);
    const auto years = column(game.progress(TABLE), "/player/yearSphereScore").get<std::vector<int>>();
    EXPECT_EQ(game.pictures(CLOSED_SPHERE).size(), 5U);
    game.run(std::string("tap ") + CLOSED_SPHERE + "\nwait 1.1");
    EXPECT_TRUE(game.says(std::to_string(years[6])));
    game.reach("yearsphereresultplayer", 4);
    game.run("wait 3");
    EXPECT_TRUE(game.says(std::to_string(std::reduce(years.begin(), years.end()))));
    game.reach("yearsphereresultplayer4total", 1);
    EXPECT_TRUE(game.says("YOU CAME 1ST"));
    game.reach("showwinner", 1);
    EXPECT_TRUE(game.says("Priceless!"));
    game.run("until 20 SHOW NEW SCREEN: myPrizes\nuntil 5 SHOW POPUP\nwait 1");
    EXPECT_TRUE(game.shows("prize_s1e2_prize")) << "the prize just won stands in its room";
    EXPECT_EQ(game.count("COLLECTED YS: 5"), 1);

    const auto summary = game.summary(TABLE);
    EXPECT_EQ(column(summary["rounds"], "/points"), "[3, 1, 2, 1, 4, 0, 1]"_json);
    EXPECT_EQ(column(summary["rounds"], "/yearSphere"), "[3, 9, -1, 0, 11, -1, 8]"_json);
    EXPECT_EQ(summary["totalYearSpheres"], 5);
    EXPECT_EQ(summary["wonPrize"], true);
    EXPECT_EQ(game.progress(TABLE), "[]"_json);
}

TEST(WholeEpisodeTest, ALoserGoesDownTheSewer) {
    GameJourney game;
    game.letViewerLose(PYRAMID);
    game.join(PYRAMID);
    game.answer(1, "a");
    game.answer(2, "true");
    game.answer(3, "c");
    game.answer(4, "b");
    game.pick(1, "year_sphere_pyramid_ys_08");
    game.predict(1, "yes");
    game.answer(5, "b");
    game.predict(2, PYRAMID, 1);
    game.reach("yearsphereresultplayer4total", 1);
    EXPECT_TRUE(game.says("YOU CAME 4TH"));
    game.run("until 30 VIDEO START\nuntil 20 SHOW POPUP\nwait 1");
    EXPECT_TRUE(game.says("2 out of 7 won!"));
    EXPECT_EQ(game.pictures("year_sphere_shelf_year_sphere_open").size(), 2U);
    game.run("tap ui_btn_home\nuntil 5 SHOW NEW SCREEN: home");
    // Nor does an episode that has ended ask for help when the sound goes.
    const auto askedForPopups = [&] { return game.count("SHOW POPUP") + game.count("CANNOT BE OVERRIDDEN"); };
    const int asked = askedForPopups();
    game.run("wait 2\nstatus syncLost 0\nwait 11");
    EXPECT_EQ(askedForPopups(), asked);

    const auto summary = game.summary(PYRAMID);
    EXPECT_EQ(column(summary["rounds"], "/points"), "[4, 1, 1, 0, 0, 0, 0]"_json);
    EXPECT_EQ(column(summary["rounds"], "/yearSphere"), "[7, 0, -1, -1, -1, -1, -1]"_json);
    EXPECT_EQ(summary["totalYearSpheres"], 2);
    EXPECT_EQ(summary["wonPrize"], false);
}

TEST(WholeEpisodeTest, AKillHalfWayKeepsAnswersAndSpheres) {
    GameJourney game;
    game.join(TABLE);
    winFirstTableRound(game);
    game.answer(5, "a");
    game.reach("playeranswer", 5);
    const auto saved = game.progress(TABLE);
    game.kill();

    game.play("home");
    game.join(TABLE, 235);
    game.answer(6, "false");
    game.reach("questionpoints", 6);
    EXPECT_EQ(game.pictures("player_bar_points_player_4").size(), 2U);
    game.reach("yearspherewinner", 3);
    game.run("wait 3");
    EXPECT_EQ(game.pictures(CLOSED_SPHERE).size(), 1U);
    EXPECT_TRUE(game.shows("year_sphere_table_ys_09"));
    EXPECT_FALSE(game.shows("year_sphere_table_ys_03"));
    EXPECT_EQ(game.progress(TABLE)[0], saved[0]);
}

TEST(WholeEpisodeTest, AWorseReplayKeepsTheSpheresAndThePrize) {
    GameJourney game;
    game.letViewerWin(TABLE);
    game.join(TABLE, 50);
    winFirstTableRound(game);
    game.hear(TABLE, 595);
    game.reach("showwinner", 1);
    game.exit();

    game.letViewerLose(TABLE);
    game.play("home");
    game.join(TABLE, 595);
    game.reach("showwinner", 1);
    EXPECT_TRUE(game.says("Hmm... This could've been yours"));
    EXPECT_FALSE(game.shows("year_sphere_shelf_year_sphere_open"));
    EXPECT_EQ(game.summary(TABLE)["totalYearSpheres"], 1);
    EXPECT_EQ(game.summary(TABLE)["wonPrize"], true);
}

TEST(WholeEpisodeTest, AJumpForwardDoesNotPassAnOldSelectionOffAsTheAnswer) {
    GameJourney game;
    game.join(TABLE, 50);
    game.answer(1, "a");  // would be right for question 2
    game.hear(TABLE, 89);
    game.reach("timeshift", 0);
    EXPECT_TRUE(game.shows("game_timeshift_message"));
    game.reach("questionanswer", 2);
    EXPECT_TRUE(game.says("No answer selected"));

    game.predict(1, TABLE, 1);  // would be right for game 3
    game.hear(TABLE, 503);
    game.reach("gameallplaytimesup", 3);
    EXPECT_FALSE(game.shows("game_all_play_text_to_win"));
    game.reach("gameallplayanswer", 3);
    EXPECT_TRUE(game.says("No answer selected"));
    EXPECT_EQ(column(game.progress(TABLE), "/points"), "[0, 0, 0, 0, 0, 0, 0]"_json);
}

TEST(WholeEpisodeTest, AJumpBackKeepsTheAnswersAndOffersASwap) {
    GameJourney game;
    game.join(TABLE, 50);
    winFirstTableRound(game);
    game.hear(TABLE, 66);
    game.reach("questionanswer", 1);
    EXPECT_TRUE(game.says("Congratulations!"));

    game.hear(TABLE, 144);
    game.pick(1, "year_sphere_table_ys_05");
    game.run("wait 0.1");
    EXPECT_TRUE(game.shows("year_sphere_tap_to_swap"));
    EXPECT_TRUE(game.shows("year_sphere_table_ys_03"));
    EXPECT_EQ(game.pictures(CLOSED_SPHERE).size(), 1U);
    EXPECT_EQ(game.progress(TABLE)[0]["player"]["yearSphereID"], 5);
    EXPECT_EQ(game.progress(TABLE)[0]["points"], 3);
}

/// The journey itself fails on any missing picture or overflowing text.
class LongTextsTest : public testing::TestWithParam<int> {};

TEST_P(LongTextsTest, FitInEveryState) {
    GameJourney game({.size = {1024, GetParam()}});
    game.edit(TABLE, "data.xml", ">Priya<", ">Anastasia-Wilhelmina<");
    game.edit(TABLE, "data.xml", ">Oscar<", ">Bartholomew Maximilian<");
    game.edit(TABLE, "data.xml", ">Mabel<", ">Zoë-Françoise d’Été<");
    game.edit(TABLE, "data.xml", "</questionTitle>",
              " Think carefully, because the people of those days did a great many things that would seem very "
              "strange to us, and wrote only a few of them down.</questionTitle>");
    game.edit(TABLE, "data.xml", "</questionAnswer2>",
              ", or so the chroniclers say, who were not there and made up most of the rest as well</questionAnswer2>");
    game.letViewerLose(TABLE);
    game.join(TABLE);
    winFirstTableRound(game);
    game.run("until 600 VIDEO ID: videolooser\nuntil 20 SHOW POPUP\nwait 1");
}

INSTANTIATE_TEST_SUITE_P(ScreenHeights, LongTextsTest, testing::Values(768, 640, 576));

}  // namespace
}  // namespace test
