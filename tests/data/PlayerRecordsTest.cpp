/*
 * Turns played rounds into the JSON kept for the player and back: progress and restoreProgress
 * handle a single play, mergeSummary the lasting score. Rounds start fresh from the same XML, get
 * answers and year spheres, and are then saved, restored or merged. Stored JSON may be damaged,
 * and the tests pin down which parts of it still count.
 */
#include "data/PlayerRecords.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/EpisodeXml.h"
#include "support/TestRun.h"

namespace qm {
namespace {

using nlohmann::json;

struct PlayerRecordsTest : testing::Test, test::TestRun {
    // No contestant is right in question 1 or 5, so one right answer wins the viewer that round.
    static std::vector<RoundModel> freshRounds() { return episodeWith(abc(1, "1", "222") + abc(5, "2", "111")).rounds; }

    std::vector<RoundModel> rounds = freshRounds();
};

TEST_F(PlayerRecordsTest, ProgressKeepsItsStoredFormAndComesBack) {
    rounds[2].addAnswer(5, "answer_b");
    rounds[2].player().addYearSphere(11, -3000);
    const auto saved = records::progress(rounds);

    // answerID counts from 0, so answer_b is 1; a question without an answer has null and -1.
    EXPECT_EQ(saved[2], R"({"id": 2, "roundID": 2, "roundType": "round_questions", "points": 1,
        "player": {"hasYearSphere": true, "hasWonYearSphere": true, "yearSphereID": 11, "yearSphereScore": -3000},
        "answers": [{"id": 5, "answer": "answer_b", "answerID": 1, "isCorrect": true}]})"_json);
    EXPECT_EQ(saved[0]["answers"], R"([{"id": 1, "answer": null, "answerID": -1, "isCorrect": false}])"_json);

    auto restored = freshRounds();
    // On a board of 12 the spheres are 0 to 11, so the 11 saved above is the last that is
    // accepted.
    records::restoreProgress(saved, restored, 12);
    EXPECT_EQ(records::progress(restored), saved);
}

TEST_F(PlayerRecordsTest, AnAnswerComesBackThoughTheEpisodeRepeatsItsNumber) {
    auto played = episodeWith(abc(1, "1", "222") + abc(1, "2", "222")).rounds;
    // Copied before the answer is given, so that the answer can come only from the saved progress.
    auto restored = played;
    played[0].addAnswer(1, "answer_a");
    records::restoreProgress(records::progress(played), restored, 12);
    EXPECT_EQ(restored[0].getQuestion(1)->playerAnswer(), "answer_a");
}

TEST_F(PlayerRecordsTest, DamagedProgressRestoresWhatIsSound) {
    records::restoreProgress(R"([7, null, {"roundID": 99, "points": 1}, {"roundID": "x"},
        {"roundID": 0, "points": "many", "answers": [[], {"id": 3}, {"id": 1, "answer": "answer_a", "answerID": 0, "isCorrect": true}],
         "player": {"hasYearSphere": true, "hasWonYearSphere": true, "yearSphereID": 8, "yearSphereScore": 100}},
        {"roundID": 1, "answers": 4, "player": {"hasYearSphere": true, "yearSphereID": 1, "yearSphereScore": 1e300}},
        {"roundID": 2, "answers": [{"id": 5, "answer": 1, "answerID": 1, "isCorrect": true}],
         "player": {"hasYearSphere": true, "yearSphereID": "7", "yearSphereScore": 1215}}])"_json,
                             rounds, 8);

    // The point comes from the restored answer, since the stored points are no number.
    EXPECT_EQ(rounds[0].saveToObject()["points"], 1);
    EXPECT_TRUE(rounds[0].player().hasWonYearSphere());
    EXPECT_FALSE(rounds[0].player().hasYearSphere()) << "sphere 8 is not on a board of 8";
    EXPECT_FALSE(rounds[1].player().hasYearSphere());
    // The stored answer is a number where a name belongs, so it is dropped along with its
    // isCorrect flag.
    EXPECT_FALSE(rounds[2].getQuestion(5)->playerAnswerIsCorrect());
    // An id stored as text is still read, and 7 is the last sphere on a board of 8.
    EXPECT_EQ(rounds[2].player().yearSphereID(), 7);
    EXPECT_EQ(rounds[2].getPlayerScore(3), 1215);
}

TEST_F(PlayerRecordsTest, AReplayOnlyAddsSpheresAndNeverTakesThePrizeAway) {
    rounds[0].addAnswer(1, "answer_a");
    rounds[0].player().addYearSphere(0, 1066);
    const auto first = records::mergeSummary(nullptr, rounds, true);
    EXPECT_EQ(first["rounds"].size(), 7U);
    // Sphere 0 is a real sphere, so code that takes zero for none would lose it.
    EXPECT_EQ(first["rounds"][0],
              R"({"id": 0, "roundID": 0, "roundType": "round_questions", "points": 1, "yearSphere": 0})"_json);
    EXPECT_EQ(first["totalYearSpheres"], 1);

    rounds[0].reset();
    rounds[6].player().addYearSphere(4, -1000);
    const auto second = records::mergeSummary(first, rounds, false);
    // Points follow the latest play, while the sphere won in the first one stays.
    EXPECT_EQ(second["rounds"][0]["points"], 0);
    EXPECT_EQ(second["rounds"][0]["yearSphere"], 0);
    EXPECT_EQ(second["totalYearSpheres"], 2);
    // Once won, the prize stays, though this play passes false.
    EXPECT_EQ(second["wonPrize"], true);
}

TEST_F(PlayerRecordsTest, ADamagedSummaryStillTakesThePlay) {
    rounds[1].player().addYearSphere(3, 79);
    for (const char* stored : {"[1]", R"({"rounds": 5, "wonPrize": "yes"})", R"({"rounds": []})",
                               R"({"rounds": [3, {"roundID": 44, "yearSphere": "?"}, {"roundID": 1}]})"}) {
        const auto summary = records::mergeSummary(json::parse(stored), rounds, false);
        // Only the sphere just added to round 1 counts; round 44 and its sphere that is no number
        // add nothing.
        EXPECT_EQ(summary["totalYearSpheres"], 1) << stored;
        EXPECT_EQ(summary["wonPrize"], false) << stored;
    }
}

}  // namespace
}  // namespace qm
