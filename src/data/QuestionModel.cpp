/*
 * Turns an episode's XML element into a question or prediction game and scores the answers given
 * to it. The constructor settles the type, then the right answers, then the studio's answers, and
 * each step reads what the one before it stored. After that only the viewer's answer changes: it
 * arrives as a code, becomes an index in its type's row of KINDS, and is checked against the right
 * indexes. Studio answers become the same kind of index, so one test judges both.
 */
#include "data/QuestionModel.h"

#include <fmt/core.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/QMLogger.h"
#include "data/Fields.h"
#include "data/RoundModel.h"
#include "platform/runtime/Text.h"
#include "utils/QMUtil.h"

namespace qm {
namespace {

constexpr auto SELF = "[object QuestionModel]";

using Q = QuestionModel;

struct Kind {
    Q::Type type;
    std::string_view attribute;  // as the episode's data spells it
    std::string_view name;
    std::array<std::string_view, 3> codes;
};

// In the order of QuestionModel::Type.
constexpr std::array<Kind, 4> KINDS{{
    {Q::TYPE_QUESTION_ABC, "", "type_question_abc", {Q::ANSWER_A, Q::ANSWER_B, Q::ANSWER_C}},
    {Q::TYPE_QUESTION_TRUE_FALSE, "tf", "type_question_true_false", {Q::ANSWER_TRUE, Q::ANSWER_FALSE}},
    {Q::TYPE_GAME_ALL_PLAY,
     "allplay",
     "type_game_all_play",
     {Q::ANSWER_PLAYER_1, Q::ANSWER_PLAYER_2, Q::ANSWER_PLAYER_3}},
    {Q::TYPE_GAME_SINGLE_PLAY, "singleplay", "type_game_single_play", {Q::ANSWER_YES, Q::ANSWER_NO}},
}};

// The enum value is the index into the table, so a new type needs its row at the same position in
// KINDS.
const Kind& kindOf(Q::Type type) {
    return KINDS.at(static_cast<std::size_t>(type));
}

Q::Type readType(pugi::xml_node element) {
    const auto kind =
        std::ranges::find(KINDS, platform::lowerCase(element.attribute("type").value()), &Kind::attribute);
    return kind == KINDS.end() ? Q::TYPE_QUESTION_ABC : kind->type;
}

/// The index that the text "1", "2" or "3" stands for.
std::optional<int> oneOfThree(std::string_view text) {
    const int number = fields::integer(text).value_or(0);
    return number >= 1 && number <= 3 ? std::optional(number - 1) : std::nullopt;
}

// The indexes follow the order of the codes in KINDS, so "true" stands for ANSWER_TRUE in a quiz
// question and for ANSWER_YES in a single-play game.
std::optional<int> trueOrFalse(std::string_view text) {
    if (text == "true") {
        return 0;
    }
    return text == "false" ? std::optional(1) : std::nullopt;
}

}  // namespace

QuestionModel::QuestionModel(int id, pugi::xml_node element, const RoundModel& round)
    : _id(id),
      _type(readType(element)),
      _category(platform::lowerCase(fields::text(element, "category"))),
      _title(QMUtil::filterString(fields::text(element, "questionTitle"))),
      _studioGamePlayer(oneOfThree(fields::text(element, "tvPlayer")).value_or(PlayerModel::PLAYER_ONE)) {
    if (_type == TYPE_QUESTION_ABC) {
        readChoices(element);
    } else if (_type == TYPE_GAME_ALL_PLAY) {
        _answers.assign(kindOf(_type).codes.begin(), kindOf(_type).codes.end());
        // The winners are copied at this moment, so the round must know its contestants' spheres
        // before it adds a game.
        _correctIDs = round.getYearSphereWinners();
    } else {
        readTrueOrFalse(element);
    }
    if (!isGame()) {
        readStudioAnswers(element);
    }
}

bool QuestionModel::addPlayerAnswer(const AnswerCode& code) {
    const int index = convertAnswerToInt(code);
    setPlayerAnswer(code, index, isCorrect(index));
    if (index != NO_ANSWER) {
        QMLogger::log(SELF, "ADDING PLAYERS ANSWER:", *code, playerAnswerIsCorrect(), typeName());
    }
    return playerAnswerIsCorrect();
}

void QuestionModel::reset() {
    setPlayerAnswer(std::nullopt, NO_ANSWER, false);
}

nlohmann::json QuestionModel::saveToObject() const {
    return {{"id", _id},
            {"answer", _playerAnswer ? nlohmann::json(*_playerAnswer) : nlohmann::json()},
            {"answerID", _playerAnswerID},
            {"isCorrect", playerAnswerIsCorrect()}};
}

void QuestionModel::setLoadedData(const nlohmann::json& record) {
    const auto& code = fields::member(record, "answer");
    const auto index = fields::integer(record, "answerID");
    const auto correct = fields::flag(record, "isCorrect");
    // A null answer is accepted because saveToObject writes null when there was none. If the index
    // or the flag cannot be read, the present answer stays whole rather than being half replaced.
    if ((code.is_string() || code.is_null()) && index && correct) {
        setPlayerAnswer(code.is_string() ? AnswerCode(code.get<std::string>()) : std::nullopt, *index, *correct);
    }
}

bool QuestionModel::studioPlayerAnswerIsCorrect(int player) const {
    return _points.at(player) > 0;
}

AnswerCode QuestionModel::convertAnswer(int contestant) const {
    // The test for a game comes first: games have no entries in _studioAnswers, so at() would
    // throw.
    if (isGame() || _studioAnswers.at(contestant) == NO_ANSWER) {
        return std::nullopt;
    }
    return std::string(kindOf(_type).codes.at(_studioAnswers[contestant]));
}

int QuestionModel::convertAnswerToInt(const AnswerCode& code) const {
    // An empty code would otherwise match the unused third entry of a type with two answers and
    // give index 2.
    if (!code || code->empty()) {
        return NO_ANSWER;
    }
    const auto& codes = kindOf(_type).codes;
    const auto found = std::ranges::find(codes, *code);
    return found == codes.end() ? NO_ANSWER : static_cast<int>(found - codes.begin());
}

std::string_view QuestionModel::typeName() const {
    return kindOf(_type).name;
}

void QuestionModel::readChoices(pugi::xml_node element) {
    for (int index = 0; index < 3; ++index) {
        const auto name = fmt::format("questionAnswer{}", index + 1);
        _answers.push_back(QMUtil::filterString(fields::text(element, name)));
        // Indexes are added in rising order, which isCorrect relies on. With the first and third
        // answers marked, _correctIDs becomes 0, 2.
        if (std::string_view(element.child(name.c_str()).attribute("selected").value()) == "true") {
            _correctIDs.push_back(index);
        }
    }
}

void QuestionModel::readTrueOrFalse(pugi::xml_node element) {
    const auto answer = fields::text(element, "questionAnswer");
    // An element that is present but empty leaves the question with neither answers nor a right
    // one. A missing element passes this test, so its two answers are still listed.
    if (element.child("questionAnswer") && answer.empty()) {
        return;
    }
    _answers = {"true", "false"};
    if (const auto index = trueOrFalse(answer)) {
        _correctIDs.push_back(*index);
    }
}

void QuestionModel::readStudioAnswers(pugi::xml_node element) {
    for (int contestant = 0; contestant < PlayerModel::STUDIO_PLAYERS; ++contestant) {
        const auto text = fields::text(element, fmt::format("player{}Answer", contestant + 1));
        // Both readings count from zero: "2" in a three-choice question gives 1, and so does
        // "false" in a true-or-false question. Other text counts as not answered.
        const int index = (_type == TYPE_QUESTION_ABC ? oneOfThree(text) : trueOrFalse(text)).value_or(NO_ANSWER);
        _studioAnswers.push_back(index);
        _points[contestant] = isCorrect(index) ? 1 : 0;
    }
}

void QuestionModel::setPlayerAnswer(AnswerCode code, int index, bool isCorrect) {
    _playerAnswer = std::move(code);
    _playerAnswerID = index;
    _points[PlayerModel::PLAYER_CONTESTANT] = isCorrect ? 1 : 0;
}

bool QuestionModel::isCorrect(int index) const {
    // The binary search needs _correctIDs in ascending order. NO_ANSWER is never in that list, so
    // an answer that was not given is never right.
    return std::ranges::binary_search(_correctIDs, index);
}

}  // namespace qm
