#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "data/PlayerModel.h"

namespace qm {

class RoundModel;

/// The name of the button that gave an answer; none when there was no answer.
using AnswerCode = std::optional<std::string>;

/// A quiz question or a prediction game, with the studio's answers and the viewer's.
class QuestionModel {
public:
    enum class Type { TYPE_QUESTION_ABC, TYPE_QUESTION_TRUE_FALSE, TYPE_GAME_ALL_PLAY, TYPE_GAME_SINGLE_PLAY };
    using enum Type;

    static constexpr std::string_view ANSWER_A = "answer_a";
    static constexpr std::string_view ANSWER_B = "answer_b";
    static constexpr std::string_view ANSWER_C = "answer_c";
    static constexpr std::string_view ANSWER_TRUE = "answer_true";
    static constexpr std::string_view ANSWER_FALSE = "answer_false";
    static constexpr std::string_view ANSWER_PLAYER_1 = "answer_player_1";
    static constexpr std::string_view ANSWER_PLAYER_2 = "answer_player_2";
    static constexpr std::string_view ANSWER_PLAYER_3 = "answer_player_3";
    static constexpr std::string_view ANSWER_YES = "answer_yes";
    static constexpr std::string_view ANSWER_NO = "answer_no";

    /// The index of an answer that was not given.
    static constexpr int NO_ANSWER = -1;

    /// `round` tells an all-play game who won it; the question keeps no reference to it.
    QuestionModel(int id, pugi::xml_node element, const RoundModel& round);

    /// Records the viewer's answer in place of any earlier one, and says whether it is right.
    bool addPlayerAnswer(const AnswerCode& code);

    /// Forgets the viewer's answer.
    void reset();

    nlohmann::json saveToObject() const;

    /// Takes back a saved answer; a damaged record changes nothing.
    void setLoadedData(const nlohmann::json& record);

    bool studioPlayerAnswerIsCorrect(int player) const;

    /// The code of what a contestant answered in the studio. Contestants do not answer prediction games.
    AnswerCode convertAnswer(int contestant) const;

    /// The index of a code within this question's type; `NO_ANSWER` for the code of another type.
    int convertAnswerToInt(const AnswerCode& code) const;

    int id() const { return _id; }
    Type type() const { return _type; }
    std::string_view typeName() const;
    bool isGame() const { return _type == TYPE_GAME_ALL_PLAY || _type == TYPE_GAME_SINGLE_PLAY; }

    /// In lower case.
    const std::string& category() const { return _category; }
    const std::string& title() const { return _title; }
    const std::vector<std::string>& answers() const { return _answers; }

    /// Ascending; there may be several, or none.
    const std::vector<int>& correctIDs() const { return _correctIDs; }
    int correctID() const { return _correctIDs.empty() ? NO_ANSWER : _correctIDs.front(); }

    const PlayerPoints& points() const { return _points; }
    const std::vector<int>& studioAnswers() const { return _studioAnswers; }

    /// The contestant, 0 to 2, whom a single-play game is about.
    int studioGamePlayer() const { return _studioGamePlayer; }

    const AnswerCode& playerAnswer() const { return _playerAnswer; }
    int playerAnswerID() const { return _playerAnswerID; }
    bool playerAnswerIsCorrect() const { return _points[PlayerModel::PLAYER_CONTESTANT] > 0; }

private:
    void readChoices(pugi::xml_node element);
    void readTrueOrFalse(pugi::xml_node element);
    void readStudioAnswers(pugi::xml_node element);
    void setPlayerAnswer(AnswerCode code, int index, bool isCorrect);
    bool isCorrect(int index) const;

    int _id;
    Type _type;
    std::string _category;
    std::string _title;
    std::vector<std::string> _answers;
    std::vector<int> _correctIDs;
    int _studioGamePlayer;
    std::vector<int> _studioAnswers;
    PlayerPoints _points{};
    AnswerCode _playerAnswer;
    int _playerAnswerID = NO_ANSWER;
};

}  // namespace qm
