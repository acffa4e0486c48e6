#include <gtest/gtest.h>

#include "core/QMEpisode.h"
#include "journeys/game/GameJourney.h"

namespace test {
namespace {

constexpr int TABLE = GameJourney::TABLE_EPISODE;
constexpr int PYRAMID = GameJourney::PYRAMID_EPISODE;

/// The game screen of an episode whose timed events never come, so that the test sets the states.
struct ScreenGameTest : testing::Test, GameJourney {
    void start() {
        edit(TABLE, "events.xml", "=\"00:", "=\"01:");
        join(TABLE);
    }

    /// Wins the round of game 2, and stands before its open board.
    void openPickBoard() {
        set("gamesingleplay", "gamesingleplay2");
        run("tap game_question_btn_label_yes");
        set("gamesingleplayanswer", "gamesingleplayanswer2");
        set("yearspherewinner", "yearspherewinner4");
        set("yearspherechoose", "yearspherechoose4");
        run("wait 3.5");
    }
};

TEST_F(ScreenGameTest, TheCountdownLastsAsLongAsItsEventAndClosesTheQuestion) {
    edit(TABLE, "events.xml", R"(id="multiplechoicemc1" type="multiplechoicemc" begin="00:01:01:000")",
         R"(id="MultipleChoiceMC1" type="MultipleChoiceMC" begin="00:01:08:5")");
    start();
    set("MultipleChoiceMC", "MultipleChoiceMC1");
    EXPECT_TRUE(says("5"));
    run("tap game_question_btn_label_b\ntap game_question_btn_label_b\nwait 2");
    EXPECT_TRUE(shows("game_question_title_timer_red"));
    EXPECT_EQ(count("@sound QMSFXAnswerSelect"), 1);
    EXPECT_EQ(count("STATE: playeranswer ID"), 0);
    run("until 2.5 STATE: playeranswer ID: 1");
    set("playeranswer", "PlayerAnswer1");
    EXPECT_EQ(count("STATE: playeranswer ID"), 1);
    EXPECT_EQ(progress(TABLE)[0]["answers"][0]["answer"], "answer_b");
}

TEST_F(ScreenGameTest, AnEventWhoseTimesDoNotParseIsSkipped) {
    edit(TABLE, "events.xml", R"(begin="00:00:36:000")", R"(begin="soon")");
    edit(TABLE, "events.xml", R"(end="00:00:42:000")", R"(end="00:42")");
    join(TABLE, 30);
    reach("playerbarstart", 3);
    EXPECT_EQ(count("EVENT TIME IS NOT A NUMBER"), 2);
    EXPECT_EQ(count("STATE: playerbarstart ID"), 1);
}

TEST_F(ScreenGameTest, AStateThatNamesNoRoundOrQuestionRecordsNothing) {
    start();
    for (const char* state : {"category",
                              "multiplechoicemc",
                              "multiplechoicetf",
                              "playeranswer",
                              "questionanswer",
                              "questionpoints",
                              "questionpointtotal",
                              "yearspherewinner",
                              "yearspherechoose",
                              "categorygame",
                              "gameallplay",
                              "gameallplaytimesup",
                              "gameallplayanswer",
                              "gamesingleplay",
                              "gamesingleplaytimesup",
                              "gamesingleplayanswer",
                              "yearsphereresultplayer",
                              "playerbarstart",
                              "tiebreaker",
                              "unheardof"}) {
        for (const char* number : {"", "0", "13", "2147483647"}) {
            set(state, std::string(state) + number);
            run("tap 312 499\ntap 512 560");
        }
    }
    EXPECT_EQ(progress(TABLE), nullptr);
    EXPECT_TRUE(texts().empty());
}

TEST_F(ScreenGameTest, ASphereOpenedAfterTheFinalTotalChangesNothing) {
    letViewerWin(TABLE);
    start();
    openPickBoard();
    set("yearsphereresultplayer4total", "yearsphereresultplayer4total1");
    run("wait 2");
    EXPECT_TRUE(shows("year_sphere_shelf_year_sphere_open"));
    EXPECT_TRUE(says("YOU CAME 1ST"));
}

TEST_F(ScreenGameTest, ASphereOpenedAgainAfterAJumpBackCountsOnce) {
    putFile(progressFile(TABLE),
            R"([{"roundID": 0, "player": {"hasYearSphere": true, "yearSphereID": 1, "yearSphereScore": 500}},
                {"roundID": 1, "player": {"hasYearSphere": true, "yearSphereID": 2, "yearSphereScore": -2000}}])");
    start();
    for (int pass = 0; pass < 2; ++pass) {
        set("yearsphereresultgetready", "yearsphereresultgetready1");
        set("yearsphereresultplayer", "yearsphereresultplayer1");
        run("tap year_sphere_shelf_year_sphere_closed");
        set("yearsphereresultplayer", "yearsphereresultplayer4");
        run("wait 1");
        EXPECT_TRUE(says("-1500")) << pass;
    }
}

TEST_F(ScreenGameTest, ASinglePlayGameGivesItsAnswerAwayOnlyAtTheEnd) {
    constexpr auto TICK = "game_single_play_tick";
    start();
    for (const auto& [game, yesIsRight] : {std::pair{"2", true}, {"4", false}}) {
        set("gamesingleplay", std::string("gamesingleplay") + game);
        EXPECT_FALSE(shows(TICK));
        set("gamesingleplayanswer", std::string("gamesingleplayanswer") + game);
        ASSERT_TRUE(shows(TICK));
        EXPECT_EQ(pictures(TICK).front().x < 512, yesIsRight);
    }
}

TEST_F(ScreenGameTest, AClosedBoardRefusesAPickAndAnUnwonRoundNeverOpensIt) {
    start();
    set("yearspherewinner", "yearspherewinner1");
    set("yearspherechoose", "yearspherechoose1");
    run("wait 3\ntap year_sphere_table_ys_08");
    set("getready", "getready1");
    EXPECT_EQ(count("STATE: yearspherechoose ID"), 0);
    EXPECT_EQ(progress(TABLE), nullptr);
}

TEST_F(ScreenGameTest, ALosingFilmThatCannotPlayStillLeadsOut) {
    start();
    std::filesystem::create_directories(documents() / "QuagmarshAssets/global/video");
    putFile(documents() / "QuagmarshAssets/global/video/downTheSewers.mp4", "not a film");
    set("looservideoscene", "looservideoscene1");
    run("until 2 SHOW POPUP\nwait 1");
    EXPECT_TRUE(says("0 out of 7 won!"));
    EXPECT_TRUE(shows("ui_btn_home"));

    set("getready", "getready1");
    run("wait 1");
    EXPECT_FALSE(shows("alert_close_cord"));
    EXPECT_FALSE(says("0 out of 7 won!"));
}

TEST_F(ScreenGameTest, ProgressStaysUntilTheSummaryIsOnDisk) {
    start();
    openPickBoard();
    set("yearsphereresultgetready", "yearsphereresultgetready1");
    const auto saved = progress(TABLE);

    // A folder stands where the new score file is first written.
    const auto obstacle = scoreFile().replace_filename(".globalscores.json.tmp");
    std::filesystem::create_directory(obstacle);
    set("showwinner", "showwinner1");
    EXPECT_EQ(progress(TABLE), saved);

    std::filesystem::remove(obstacle);
    qm::QMEpisode::inst().complete();
    EXPECT_EQ(summary(TABLE)["totalYearSpheres"], 1) << "with no frame in between, as at a kill";
    EXPECT_EQ(progress(TABLE), "[]"_json);
}

TEST_F(ScreenGameTest, AnAnswerGivenAfterTheEndIsAddedAtTheNextEnd) {
    start();
    set("yearsphereresultplayer4total", "yearsphereresultplayer4total1");
    EXPECT_EQ(summary(TABLE)["rounds"][4]["points"], 0);
    EXPECT_EQ(progress(TABLE), "[]"_json);

    // The programme is wound back to the last question.
    set("multiplechoicetf", "multiplechoicetf12");
    run("tap game_question_btn_label_true");
    set("playeranswer", "playeranswer12");
    EXPECT_EQ(progress(TABLE)[4]["points"], 1);
    set("yearsphereresultplayer4total", "yearsphereresultplayer4total1");
    EXPECT_EQ(summary(TABLE)["rounds"][4]["points"], 1);
    EXPECT_EQ(progress(TABLE), "[]"_json);
}

TEST_F(ScreenGameTest, ASphereKeepsItsYearUntilTheEpisodeIsPlayedAgain) {
    start();
    auto& episode = qm::QMEpisode::inst();
    episode.setCurrentQuestion(1, qm::QMEpisode::TYPE_YEAR_SPHERE);
    episode.saveYearSphere(11);
    const int year = episode.getYearSphereValue(11);
    episode.saveYearSphere(2);
    episode.saveYearSphere(11);
    EXPECT_EQ(episode.finalScore(qm::PlayerModel::PLAYER_CONTESTANT), year);

    episode.completeReset();
    EXPECT_EQ(episode.getYearSphereValue(11), 0);
    EXPECT_EQ(episode.getTotalYearSpheres(), 0);
}

TEST_F(ScreenGameTest, ATieWithTheBestContestantWins) {
    putFile(progressFile(TABLE),
            R"([{"roundID": 0, "player": {"hasYearSphere": true, "yearSphereID": 11, "yearSphereScore": 35}}])");
    start();
    set("yearsphereresultplayer4total", "yearsphereresultplayer4total1");
    EXPECT_TRUE(says("YOU CAME 1ST"));
    EXPECT_EQ(summary(TABLE)["wonPrize"], true);
}

TEST_F(ScreenGameTest, ANewEpisodeTakesOverFromAnOpenPickBoard) {
    start();
    openPickBoard();
    hear(PYRAMID, 45);
    run("until 5 LOADING EPISODE: 76\ntap year_sphere_table_ys_05");
    reach("getready", 1);
    EXPECT_TRUE(says("KOFI"));
    EXPECT_EQ(progress(TABLE)[3]["player"]["yearSphereID"], 9);
    EXPECT_EQ(progress(PYRAMID), nullptr);
}

TEST_F(ScreenGameTest, ANewEpisodeTakesOverWhileTheGameScreenIsStillBeingBuilt) {
    hear(TABLE, 0);
    run("until 20 CREATE PLAYER BAR");
    hear(PYRAMID, 45);
    reach("getready", 1);
    EXPECT_TRUE(says("KOFI"));
}

TEST_F(ScreenGameTest, TheSameEpisodeFoundAgainGoesOnWhereItWas) {
    join(TABLE, 55);
    answer(1, "b");
    reach("playeranswer", 1);
    run("status contentFound 56\nuntil 5 EPISODE ASSETS ALREADY LOADED\nuntil 6 SHOW NEW SCREEN: game");
    reach("questionanswer", 1);
    EXPECT_TRUE(says("Congratulations!"));
}

TEST_F(ScreenGameTest, TheSameEpisodeFoundAgainNeedsNoTimedEventToBringTheGameBack) {
    start();
    run("status contentFound 56\nuntil 5 EPISODE ASSETS ALREADY LOADED\nuntil 4 SHOW NEW SCREEN: game\nwait 1");
    EXPECT_TRUE(shows("game_stand_by_title_text"));
}

TEST(BadEpisodeTest, BringsTheHomeMenuBackAndIsReadAfreshOnceMended) {
    const std::vector<std::tuple<std::string, std::string, std::string>> damages{
        {"data.xml", "</data>", ""},           {"data.xml", "<round id=\"6\"", "<round id=\"5\""},
        {"events.xml", "<events>", "<events"}, {"x1/assets.xml", "TextureAtlas", "Pictures"},
        {"x1/assets.atf", "IHDR", "????"},     {"data.xml", "", "missing"},
    };
    for (const auto& [file, from, to] : damages) {
        SCOPED_TRACE(file + ": " + to);
        GameJourney game;
        const auto original = game.episodeFolder(TABLE).string() + ".sound";
        std::filesystem::copy(game.episodeFolder(TABLE) / file, original);
        if (from.empty()) {
            std::filesystem::remove(game.episodeFolder(TABLE) / file);
        } else {
            game.edit(TABLE, file, from, to);
        }
        game.hear(TABLE, 0);
        game.run("until 10 UNABLE TO BUILD EPISODE\nuntil 5 SHOW NEW SCREEN: home\nwait 3");
        EXPECT_EQ(game.count("EPISODES MISSING"), 1);

        std::filesystem::rename(original, game.episodeFolder(TABLE) / file);
        qm::QMEpisode::inst().loadAssets(std::to_string(TABLE));
        game.run("until 5 CREATION COMPLETE");
    }
}

TEST(BadEpisodeTest, AFolderInPlaceOfAFileCountsAsMissing) {
    for (const char* file : {"events.xml", "x1/assets.xml", "x1/assets.atf", "data.xml"}) {
        SCOPED_TRACE(file);
        GameJourney game;
        const auto path = game.episodeFolder(TABLE) / file;
        const auto original = game.episodeFolder(TABLE).string() + ".sound";
        std::filesystem::rename(path, original);
        std::filesystem::create_directory(path);
        game.hear(TABLE, 0);
        game.run("until 10 EPISODES MISSING\nwait 3");
        EXPECT_EQ(game.count("EPISODES MISSING"), 1);
        EXPECT_EQ(game.count("NEW SCREEN: game"), 0);
        EXPECT_TRUE(game.shows("home_btn_my_prizes"));

        std::filesystem::remove(path);
        std::filesystem::rename(original, path);
        qm::QMEpisode::inst().loadAssets(std::to_string(TABLE));
        game.run("until 5 CREATION COMPLETE");
    }
}

}  // namespace
}  // namespace test
