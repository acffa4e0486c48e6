/*
 * Builds episodes from XML with abc and episodeWith, then checks where questions land, which
 * episodes are refused, and how answers are scored. Players are numbered from 0: the three
 * contestants come first and the viewer is 3. Points and wins follow from the contestants' answers
 * in the XML together with the viewer's, which are given through addAnswer.
 */
#include "data/EpisodeContent.h"

#include <gmock/gmock.h>

#include "data/EpisodeXml.h"
#include "support/TestRun.h"

namespace qm {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct EpisodeContentTest : testing::Test, test::TestRun {};

TEST_F(EpisodeContentTest, PlacesTheFirstTwelveQuestionsAndTheGamesInTheirRounds) {
    std::string questions;
    // Number 13 stands in tenth place and 10 in thirteenth. One is out of range and the other
    // comes after the first twelve, so neither is placed.
    for (const int number : {1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 11, 12, 10}) {
        questions += abc(number, "1", "111");
    }
    const auto content = episodeWith(questions, "<question g='4'><category>G4</category></question><question g='5'/>");

    // Pairs of round and question number. The questions fill rounds 0, 2 and 4 in fours, and game
    // 4 goes to round 6.
    for (const auto& [round, number] : {std::pair{0, 4}, {2, 5}, {2, 8}, {4, 9}, {4, 12}, {6, 4}}) {
        EXPECT_NE(content.rounds[round].getQuestion(number), nullptr) << number;
    }
    EXPECT_EQ(content.rounds[4].getQuestion(10), nullptr);
    EXPECT_EQ(content.rounds[4].getQuestion(13), nullptr);
    EXPECT_EQ(content.rounds[6].category(), "g4");
    EXPECT_EQ(content.players[0].gender(), "");
    EXPECT_EQ(content.players[1].gender(), "male");
    EXPECT_EQ(content.players[3].name(), "You");
}

TEST_F(EpisodeContentTest, RefusesAnEpisodeThatCannotBePlayed) {
    const auto repeated = [](int count, std::string_view element) {
        std::string xml;
        for (int number = 0; number < count; ++number) {
            xml += fmt::format(fmt::runtime(element), number);
        }
        return xml;
    };
    const auto episode = [](const std::string& rounds, const std::string& games = "") {
        return fmt::format("<episode><roundBank>{}</roundBank><predBank>{}</predBank></episode>", rounds, games);
    };
    // In turn: no episode element, for which pugixml returns an empty node; a single round; rounds
    // without ids; scores that are too large; a hundred questions for one game.
    const std::string cases[] = {
        "<other/>",
        episode("<round id='0'/>"),
        episode(repeated(7, "<round/>")),
        episode(repeated(22, "<round id='{}'><player1>99999999</player1></round>")),  // a score beyond an int
        episode(repeated(7, "<round id='{}'/>"), repeated(100, "<question g='1'/>")),
    };
    for (const std::string& xml : cases) {
        pugi::xml_document document;
        document.load_string(xml.c_str());
        EXPECT_THROW(EpisodeContent::read(document.child("episode")), BadEpisode) << xml;
    }
}

TEST_F(EpisodeContentTest, ScoresEachKindOfQuestion) {
    struct Case {
        std::string xml;
        AnswerCode answer;
        PlayerPoints points;
    };
    const auto trueFalse = [](std::string_view answer) {
        return fmt::format(
            "<question q='1' type='TF'><questionAnswer>{}</questionAnswer><player1Answer>true</player1Answer>"
            "<player2Answer>false</player2Answer></question>",
            answer);
    };
    // Points are listed for the three contestants, then the viewer. In the second case 1 and 3 are
    // right; the contestants chose 1, 2 and 3 and the viewer 3, which gives {1, 0, 1, 1}. Without
    // a right answer nobody scores, and selected must be true in lower case to count.
    const std::vector<Case> cases{
        {abc(1, "2", "123"), "answer_b", {0, 1, 0, 1}},
        {abc(1, "13", "123"), "answer_c", {1, 0, 1, 1}},
        {abc(1, "1", "9x1"), "answer_yes", {0, 0, 1, 0}},
        {abc(1, "", "  1"), std::nullopt, {0, 0, 0, 0}},
        {"<question q='1'><questionAnswer1 selected='TRUE'/></question>", "answer_a", {0, 0, 0, 0}},
        {trueFalse("false"), "answer_false", {0, 1, 0, 1}},
        {trueFalse(""), "answer_true", {0, 0, 0, 0}},
    };
    for (const auto& [xml, answer, points] : cases) {
        // A copy, for the episode it is taken from is gone at the end of this statement.
        auto round = episodeWith(xml).rounds[0];
        round.addAnswer(1, answer);
        EXPECT_EQ(round.getTotalRoundPoints(), points) << xml;
    }
}

TEST_F(EpisodeContentTest, TheViewerWinsARoundByMatchingTheBestContestant) {
    // Question 1 gives the contestants 1, 0 and 0 points, question 2 gives 1, 1 and 0, and
    // question 3 none, so the best of them has 2.
    auto rounds = episodeWith(abc(1, "1", "122") + abc(2, "1", "112") + abc(3, "1", "222") + abc(5, "1", "222")).rounds;

    rounds[0].addAnswer(1, "answer_a");
    // Answered twice, the question still brings one point, which is less than 2.
    rounds[0].addAnswer(1, "answer_a");
    EXPECT_FALSE(rounds[0].hasWonYearSphere(3));
    rounds[0].addAnswer(3, "answer_a");
    EXPECT_TRUE(rounds[0].hasWonYearSphere(3));
    EXPECT_THAT(rounds[0].getRoundPoints(2), ElementsAre(2, 1, 0, 1));
    // A later answer replaces the earlier one and takes its point back.
    rounds[0].addAnswer(3, "answer_b");
    EXPECT_FALSE(rounds[0].hasWonYearSphere(3));

    rounds[2].addAnswer(5, "answer_c");
    EXPECT_FALSE(rounds[2].hasWonYearSphere(3)) << "no points at all do not match a studio without points";
}

TEST_F(EpisodeContentTest, PredictionsFollowTheStudiosOutcome) {
    auto rounds = episodeWith("",
                              "<question g='1' type='AllPlay'/><question g='2' type='allplay'/>"
                              "<question g='3' type='singleplay'><questionAnswer>false</questionAnswer>"
                              "<tvPlayer>3</tvPlayer></question><question g='4'><tvPlayer>7</tvPlayer></question>")
                      .rounds;

    // In round 1 of the XML the second and third contestants have a year and the first has none,
    // so indexes 1 and 2 are right.
    EXPECT_THAT(rounds[1].getQuestion(1)->correctIDs(), ElementsAre(1, 2));
    EXPECT_THAT(rounds[3].getQuestion(2)->correctIDs(), IsEmpty());
    rounds[1].addAnswer(1, "answer_player_2");
    rounds[5].addAnswer(3, "answer_no");
    EXPECT_TRUE(rounds[1].hasWonYearSphere(3));
    EXPECT_TRUE(rounds[5].hasWonYearSphere(3));
    EXPECT_EQ(rounds[1].getPlayerScore(1), -500);
    // tvPlayer counts from 1, so 3 becomes index 2; 7 names no contestant and falls back to 0.
    EXPECT_EQ(rounds[5].getGamePlayerID(), 2);
    EXPECT_EQ(rounds[6].getGamePlayerID(), 0);
}

}  // namespace
}  // namespace qm
