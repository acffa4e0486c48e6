/*
 * Fills one tilted plate with either the verdict on the viewer's answer or the points that the
 * question brought. setFeedback and setResult write to the same two labels, so the later call
 * wins, and show then picks the height for the current state. Both read the question from the
 * episode when called and do not follow later changes.
 */
#include "display/screens/game/GameQuestionAnswer.h"

#include "core/QMEpisode.h"
#include "core/QMLogger.h"
#include "core/QMScreenRes.h"
#include "display/screens/game/GameLines.h"
#include "sound/QMSound.h"

namespace qm {
namespace {

struct Verdict {
    std::string_view title;
    std::string_view icon;
    std::vector<std::string_view> sounds;
};

// A missing question counts as no answer. The empty answer is tested before correctness, so that
// silence is not reported as a wrong answer.
Verdict verdictOn(const QuestionModel* question) {
    if (question == nullptr || !question->playerAnswer()) {
        return {"No answer selected", "game_icon_no_answer", {QMSound::SFX_QUESTION_NO_ANSWER}};
    }
    if (question->playerAnswerIsCorrect()) {
        return {"Congratulations!",
                "game_icon_correct",
                {QMSound::SFX_YOU_GET_A_POINT, QMSound::SFX_QUESTION_ANSWER_CORRECT}};
    }
    return {"Unlucky!", "game_icon_incorrect", {QMSound::SFX_QUESTION_ANSWER_INCORRECT}};
}

}  // namespace

GameQuestionAnswer::GameQuestionAnswer(const AssetStore& assets) : _assets(assets) {
    const Rect plate = addPicture(*this, assets.texture("game_answer_feedback"))->bounds();
    const auto arrow = assets.texture("game_answer_feedback_arrow");
    // Overlaps the plate by 4 so that no gap shows: with the plate's top at -100 and an arrow 40
    // high, the centre is at -116 and the lower edge at -96.
    addPicture(*this, arrow, {0, plate.y - arrow.height() / 2 + 4});
    _title = addLabel(*this, {.centre = {0, -26}, .width = plate.width - 200, .height = 84, .size = 65});
    _detail = addLabel(*this, {.centre = {0, 34}, .width = plate.width - 200, .height = 52, .size = 40});
    _icon = addPicture(*this, {}, {plate.x + 60, plate.y + 45});
    setRotation(BOARD_TILT);
    flatten();
    align();
}

void GameQuestionAnswer::setFeedback() {
    const QuestionModel* question = QMEpisode::inst().getQuestion();
    if (question != nullptr) {
        QMLogger::log(this, "PLAYER ANSWER:", question->playerAnswer());
        QMLogger::log(this, "QUESTION TYPE:", question->typeName());
    }
    const Verdict verdict = verdictOn(question);
    _title->setText(verdict.title);
    _detail->setText(question != nullptr ? lines::answer(*question) : "");
    setPicture(*_icon, _assets.texture(verdict.icon));
    // setResult may have hidden the icon.
    _icon->setVisible(true);
    for (const auto sound : verdict.sounds) {
        // The sounds start with this call, not with show, and a second call plays them again.
        QMSound::inst().playSFX(sound);
    }
}

void GameQuestionAnswer::setResult() {
    const auto& episode = QMEpisode::inst();
    const QuestionModel* question = episode.getQuestion();
    const auto headline = question != nullptr ? lines::points(*question, episode.players()) : lines::Headline();
    _title->setText(headline.title);
    _detail->setText(headline.detail);
    _icon->setVisible(false);
}

void GameQuestionAnswer::show(GameState state) {
    const double height = QMScreenRes::SCREEN_HEIGHT();
    // On a screen 768 high this gives about 154 in a game state and 446 otherwise, which is 130
    // above the player bar's usual place at 576.
    dropTo(typeOf(state) == StateType::TYPE_GAME ? 0.2 * height : 0.75 * height - 130);
}

}  // namespace qm
