#pragma once

#include <span>
#include <string>
#include <vector>

#include "data/PlayerModel.h"
#include "data/QuestionModel.h"

/// What the game's panels say about answers, rounds and results.
namespace qm::lines {

using Players = std::span<const PlayerModel>;

/// "Ada", "Ada and Ben", "Ada, Ben and Cy".
std::string listOfNames(std::span<const std::string> names);

/// The right answer to a question, or how a prediction went. Empty for a question that has no right answer.
std::string answer(const QuestionModel& question);

struct Headline {
    std::string title;
    std::string detail;

    bool operator==(const Headline&) const = default;
};

/// Who got the point for a question.
Headline points(const QuestionModel& question, Players players);

/// The contestants with the most points; all three when none has scored.
std::vector<int> leaders(const PlayerPoints& points);

/// Who won a question round, or who must play a tie-breaker.
std::string roundResult(const PlayerPoints& points, Players players);

/// Who takes a round's Year Sphere. `winners` are contestants.
std::string yearSphereResult(std::span<const int> winners, bool viewerWon, Players players);

}  // namespace qm::lines
