/*
 * Keeps the score of one round and decides whether the viewer has earned its sphere. The
 * constructor reads the contestants' spheres, then the questions are added, which fixes the studio
 * score that the viewer has to match. Each answer goes to its question, and the points are then
 * summed afresh, so answering again replaces a point instead of adding one. Progress and summary
 * records are both written from this state, but only a progress record can be loaded back.
 */
#include "data/RoundModel.h"

#include <fmt/core.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/QMLogger.h"
#include "data/Fields.h"
#include "platform/runtime/Json.h"

namespace qm {

constexpr auto SELF = "[object RoundModel]";

RoundModel::RoundModel(pugi::xml_node element)
    : _id(fields::integer(element.attribute("id").value()).value_or(0)),
      _type(std::string_view(element.attribute("type").value()) == "question" ? TYPE_QUESTION : TYPE_GAME),
      _players{RoundPlayerModel(PlayerModel::PLAYER_ONE), RoundPlayerModel(PlayerModel::PLAYER_TWO),
               RoundPlayerModel(PlayerModel::PLAYER_THREE), RoundPlayerModel(PlayerModel::PLAYER_CONTESTANT)} {
    for (int contestant = 0; contestant < PlayerModel::STUDIO_PLAYERS; ++contestant) {
        const auto year = fields::integer(fields::text(element, fmt::format("player{}", contestant + 1)));
        _players[contestant].setYearSphere(0, year.value_or(0));
    }
}

void RoundModel::addQuestion(int number, pugi::xml_node element) {
    // A game asks this round for its sphere holders while it is being built, so the contestants'
    // years must already be set, as the constructor does. The round keeps the category of the
    // question added last.
    _category = _questions.emplace_back(number, element, *this).category();
    QMLogger::log(SELF, "ADDING QUESTION - R:", _id, number, _category);
    // The maximum covers the viewer's slot too. That slot is 0 only while no right answer is
    // recorded, so questions must be added before play begins.
    _studioPoints = std::ranges::max(getTotalRoundPoints());
}

void RoundModel::addAnswer(int number, const AnswerCode& code) {
    auto* question = findQuestion(number);
    if (question == nullptr) {
        return;
    }
    question->addPlayerAnswer(code);
    _points = getTotalRoundPoints()[PlayerModel::PLAYER_CONTESTANT];
    QMLogger::log(SELF, "COUNT PLAYERS SCORE:", _points, "/", _studioPoints);
    // A draw with the best contestant is enough: 3 against 3 wins, 2 against 3 does not.
    // Prediction games give the studio no points, so the test for more than 0 keeps a wrong guess
    // from winning at 0 against 0.
    player().wonYearSphere(_points > 0 && _points >= _studioPoints);
}

void RoundModel::reset() {
    std::ranges::for_each(_questions, &QuestionModel::reset);
    // The studio score is kept, since it depends on the questions and not on the viewer.
    _points = 0;
    player() = RoundPlayerModel(PlayerModel::PLAYER_CONTESTANT);
}

const QuestionModel* RoundModel::getQuestion(int number) const {
    const auto found = std::ranges::find(_questions, number, &QuestionModel::id);
    return found == _questions.end() ? nullptr : &*found;
}

PlayerPoints RoundModel::getRoundPoints(int number) const {
    PlayerPoints sums{};
    for (const auto& question : _questions) {
        // Numbers are compared, not positions: with questions 5 to 8, a number of 6 sums the first
        // two.
        if (question.id() <= number) {
            std::ranges::transform(sums, question.points(), sums.begin(), std::plus());
        }
    }
    return sums;
}

PlayerPoints RoundModel::getTotalRoundPoints() const {
    return getRoundPoints(std::numeric_limits<int>::max());
}

std::vector<int> RoundModel::getRoundWinners() const {
    return contestantsWho(&RoundPlayerModel::hasWonYearSphere);
}

std::vector<int> RoundModel::getYearSphereWinners() const {
    return contestantsWho(&RoundPlayerModel::hasYearSphere);
}

int RoundModel::getGamePlayerID() const {
    return _questions.empty() ? PlayerModel::PLAYER_ONE : _questions.front().studioGamePlayer();
}

nlohmann::json RoundModel::saveToObject() const {
    auto answers = nlohmann::json::array();
    for (const auto& question : _questions) {
        answers.push_back(question.saveToObject());
    }
    return {{"roundID", _id},
            {"roundType", _type},
            {"points", _points},
            {"player", player().saveToObject()},
            {"answers", std::move(answers)}};
}

void RoundModel::loadFromObject(const nlohmann::json& record, int boardSize) {
    if (fields::integer(record, "roundID") != _id) {
        QMLogger::log(SELF, "LOAD LOCAL DATA ERROR");
        QMLogger::log(SELF, "DATA ID DOES NOT MATCH:", _id, "-", jsonText(record));
        return;
    }
    player().setLoadedData(fields::member(record, "player"), boardSize);
    if (const auto& answers = fields::member(record, "answers"); answers.is_array()) {
        // Backwards: where an episode repeats a number, the first of those questions is the one that was played.
        for (auto answer = answers.rbegin(); answer != answers.rend(); ++answer) {
            if (auto* question = findQuestion(fields::integer(*answer, "id"))) {
                question->setLoadedData(*answer);
            }
        }
    }
    // This comes after the answers because the fallback sums what they have just restored. A
    // question gives at most one point, so with four questions a saved total of 5 is refused and
    // the sum is used instead.
    const auto points = fields::integer(record, "points");
    const bool possible = points && *points >= 0 && *points <= std::ssize(_questions);
    _points = possible ? *points : getTotalRoundPoints()[PlayerModel::PLAYER_CONTESTANT];
}

nlohmann::json RoundModel::saveToGlobalObject() const {
    return {{"roundID", _id}, {"roundType", _type}, {"points", _points}, {"yearSphere", player().yearSphereID()}};
}

void RoundModel::updateGlobalObject(nlohmann::json& summary) const {
    summary["points"] = _points;
    // The points above are replaced even by a lower score, while the stored sphere is overwritten
    // only when this play has one to put in its place.
    if (player().hasYearSphere()) {
        summary["yearSphere"] = player().yearSphereID();
    }
}

QuestionModel* RoundModel::findQuestion(std::optional<int> number) {
    const auto found = std::ranges::find_if(_questions, [&](const auto& question) { return question.id() == number; });
    return found == _questions.end() ? nullptr : &*found;
}

// The viewer is left out, and the ascending order is what an all-play game needs for its list of
// right answers.
std::vector<int> RoundModel::contestantsWho(bool (RoundPlayerModel::*test)() const) const {
    std::vector<int> contestants;
    for (int contestant = 0; contestant < PlayerModel::STUDIO_PLAYERS; ++contestant) {
        if (std::invoke(test, _players[contestant])) {
            contestants.push_back(contestant);
        }
    }
    return contestants;
}

}  // namespace qm
