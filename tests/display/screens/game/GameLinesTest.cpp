/*
 * Checks the wording that the game screen shows after a question, a round and a Year Sphere
 * decision. Each test feeds small made-up questions or scores to the functions in lines and
 * compares whole sentences, so a change of punctuation or of the joining "and" fails too.
 */
#include "display/screens/game/GameLines.h"

#include <gtest/gtest.h>

#include "data/EpisodeXml.h"
#include "support/TestRun.h"

namespace qm {
namespace {

struct GameLinesTest : testing::Test, test::TestRun {
    static QuestionModel answered(const std::string& xml, const AnswerCode& code) {
        // Held by value, because the episode is a temporary that is gone after this statement.
        auto question = *episodeWith(xml).rounds[0].getQuestion(1);
        question.addPlayerAnswer(code);
        return question;
    }

    std::vector<PlayerModel> players = episodeWith("").players;
};

TEST_F(GameLinesTest, NamesExactlyTheContestantsWhoGotThePoint) {
    const std::vector<std::tuple<std::string, AnswerCode, lines::Headline>> cases{
        {abc(1, "1", "212"), "answer_c", {"Unlucky", "but Ben scores a point"}},
        {abc(1, "1", "111"), "answer_a", {"You get a point", "along with Ada, Ben and Cy"}},
        {abc(1, "1", "222"), "answer_a", {"A point for you", "You're the only one who got that right!"}},
        {abc(1, "13", "123"), "answer_b", {"Unlucky", "but Ada and Cy score a point"}},
        {abc(1, "", "1  "), std::nullopt, {"Unlucky", "No-one got that right... No points"}},
    };
    for (const auto& [xml, code, expected] : cases) {
        const auto said = lines::points(answered(xml, code), players);
        EXPECT_EQ(said, expected) << said.title << " / " << said.detail;
    }
}

TEST_F(GameLinesTest, GivesTheRightAnswerWhenThereIsOne) {
    EXPECT_EQ(lines::answer(answered(abc(1, "3", "111"), "answer_a")), "The answer was C");
    EXPECT_EQ(
        lines::answer(answered("<question q='1' type='tf'><questionAnswer>false</questionAnswer></question>", {})),
        "The answer was false");
    EXPECT_EQ(lines::answer(answered(abc(1, "", "111"), "answer_a")), "");
}

TEST_F(GameLinesTest, TellsWhoWonTheRoundAndItsSphere) {
    // The first three scores are those of Ada, Ben and Cy, the fourth is the player's. A tie of
    // all three contestants decides the line, even against the player's higher 4.
    EXPECT_EQ(lines::roundResult({0, 0, 0, 4}, players), "Ada, Ben and Cy must now battle it out");
    EXPECT_EQ(lines::roundResult({1, 3, 0, 4}, players), "You won this round");
    EXPECT_EQ(lines::roundResult({1, 3, 0, 3}, players), "You have come joint first with Ben");
    EXPECT_EQ(lines::roundResult({1, 3, 0, 2}, players), "Ben has won this round");

    EXPECT_EQ(lines::yearSphereResult({}, true, players), "You win a Year Sphere");
    // The numbers are positions in players, so 0 and 1 name Ada and Ben.
    EXPECT_EQ(lines::yearSphereResult(std::array{0, 1}, true, players), "You, Ada and Ben win a Year Sphere");
    EXPECT_EQ(lines::yearSphereResult({}, false, players), "You don't collect a Year Sphere");
    EXPECT_EQ(lines::yearSphereResult(std::array{2}, false, players), "Cy won. You don't collect a Year Sphere");
}

}  // namespace
}  // namespace qm
