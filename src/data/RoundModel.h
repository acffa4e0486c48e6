#pragma once

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "data/QuestionModel.h"
#include "data/RoundPlayerModel.h"

namespace qm {

/// A round of four questions or of one prediction game, and who took its Year Sphere.
class RoundModel {
public:
    static constexpr std::string_view TYPE_GAME = "round_game";
    static constexpr std::string_view TYPE_QUESTION = "round_questions";

    explicit RoundModel(pugi::xml_node element);

    void addQuestion(int number, pugi::xml_node element);

    /// Records the viewer's answer and decides anew whether the viewer wins the round's sphere.
    /// Does nothing for a question that the round does not hold.
    void addAnswer(int number, const AnswerCode& code);

    /// Clears the viewer's answers, points and sphere.
    void reset();

    /// Null when the round has no question of that number.
    const QuestionModel* getQuestion(int number) const;

    /// Each player's points for the questions up to and including `number`.
    PlayerPoints getRoundPoints(int number) const;
    PlayerPoints getTotalRoundPoints() const;

    /// The contestants who won the round's sphere, ascending.
    std::vector<int> getRoundWinners() const;

    /// The contestants who hold a sphere in this round, ascending.
    std::vector<int> getYearSphereWinners() const;

    bool hasWonYearSphere(int player) const { return _players.at(player).hasWonYearSphere(); }
    int getPlayerScore(int player) const { return _players.at(player).yearSphereScore(); }

    /// The featured contestant; the first one in a round without questions.
    int getGamePlayerID() const;

    /// The round's record in the progress file.
    nlohmann::json saveToObject() const;

    /// Takes back what is sound in a progress record. `boardSize` is the number of spheres on the pick board.
    void loadFromObject(const nlohmann::json& record, int boardSize);

    /// The round's summary in the score file.
    nlohmann::json saveToGlobalObject() const;

    /// Lays this play over a stored summary. A sphere collected in an earlier play is never taken away.
    void updateGlobalObject(nlohmann::json& summary) const;

    int id() const { return _id; }
    const std::string& category() const { return _category; }

    /// The viewer's sphere.
    RoundPlayerModel& player() { return _players.back(); }
    const RoundPlayerModel& player() const { return _players.back(); }

private:
    QuestionModel* findQuestion(std::optional<int> number);
    std::vector<int> contestantsWho(bool (RoundPlayerModel::*test)() const) const;

    int _id;
    std::string_view _type;
    std::string _category;
    int _points = 0;        ///< The viewer's right answers.
    int _studioPoints = 0;  ///< The best contestant's.
    std::array<RoundPlayerModel, PlayerModel::ALL_PLAYERS> _players;
    std::vector<QuestionModel> _questions;
};

}  // namespace qm
