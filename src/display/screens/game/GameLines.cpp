#include "display/screens/game/GameLines.h"

#include <fmt/core.h>

#include <algorithm>

namespace qm::lines {
namespace {

std::vector<std::string> namesOf(std::span<const int> contestants, Players players) {
    std::vector<std::string> names;
    for (const int contestant : contestants) {
        names.push_back(players[contestant].name());
    }
    return names;
}

std::vector<int> contestantsWith(int count, const PlayerPoints& points) {
    std::vector<int> contestants;
    for (int contestant = 0; contestant < PlayerModel::STUDIO_PLAYERS; ++contestant) {
        if (points[contestant] == count) {
            contestants.push_back(contestant);
        }
    }
    return contestants;
}

}  // namespace

std::string listOfNames(std::span<const std::string> names) {
    std::string list;
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (index > 0) {
            list += index + 1 == names.size() ? " and " : ", ";
        }
        list += names[index];
    }
    return list;
}

std::string answer(const QuestionModel& question) {
    if (question.isGame()) {
        return question.playerAnswerIsCorrect() ? "You guessed correctly and win a Year Sphere" : "You guessed wrong";
    }
    const int correct = question.correctID();
    if (correct == QuestionModel::NO_ANSWER) {
        return {};
    }
    if (question.type() == QuestionModel::TYPE_QUESTION_ABC) {
        return std::array{"The answer was A", "The answer was B", "The answer was C"}.at(correct);
    }
    return correct == 0 ? "The answer was true" : "The answer was false";
}

Headline points(const QuestionModel& question, Players players) {
    const auto scorers = namesOf(contestantsWith(1, question.points()), players);
    if (scorers.empty()) {
        return question.playerAnswerIsCorrect() ? Headline{"A point for you", "You're the only one who got that right!"}
                                                : Headline{"Unlucky", "No-one got that right... No points"};
    }
    if (question.playerAnswerIsCorrect()) {
        return {"You get a point", "along with " + listOfNames(scorers)};
    }
    return {"Unlucky",
            fmt::format("but {} {} a point", listOfNames(scorers), scorers.size() == 1 ? "scores" : "score")};
}

std::vector<int> leaders(const PlayerPoints& points) {
    return contestantsWith(std::ranges::max(std::span(points).first<PlayerModel::STUDIO_PLAYERS>()), points);
}

std::string roundResult(const PlayerPoints& points, Players players) {
    const auto top = leaders(points);
    const auto names = listOfNames(namesOf(top, players));
    if (top.size() > 1) {
        return names + " must now battle it out";
    }
    const int lead = points[PlayerModel::PLAYER_CONTESTANT] - points[top.front()];
    if (lead > 0) {
        return "You won this round";
    }
    return lead == 0 ? "You have come joint first with " + names : names + " has won this round";
}

std::string yearSphereResult(std::span<const int> winners, bool viewerWon, Players players) {
    auto names = namesOf(winners, players);
    if (viewerWon) {
        names.insert(names.begin(), "You");
        return listOfNames(names) + " win a Year Sphere";
    }
    return (names.empty() ? "" : listOfNames(names) + " won. ") + "You don't collect a Year Sphere";
}

}  // namespace qm::lines
