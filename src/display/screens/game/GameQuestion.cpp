/*
 * Builds a question panel in one of two layouts, fixed at construction, and drops it in and out of
 * the screen. The title with its timer and the answers sit in two containers that move separately.
 * setID loads the episode's current question and marks the right button, which correctAnswer later
 * finds by that mark. show clears the pick, so an answer has to be read before the panel is shown
 * again.
 */
#include "display/screens/game/GameQuestion.h"

#include "core/QMEpisode.h"
#include "core/QMScreenRes.h"
#include "platform/runtime/Text.h"

namespace qm {
namespace {

// One answer button. The offset runs down the panel for the letters and across it for TRUE and
// FALSE.
struct Choice {
    std::string_view code;
    std::string_view label;
    double offset;  // from the middle of the answer panel
};

constexpr double LETTER_WIDTH = 760;
constexpr std::array LETTERS{Choice{QuestionModel::ANSWER_A, "game_question_btn_label_a", -85},
                             Choice{QuestionModel::ANSWER_B, "game_question_btn_label_b", 0},
                             Choice{QuestionModel::ANSWER_C, "game_question_btn_label_c", 85}};

constexpr double WORD_WIDTH = 220;
constexpr std::array WORDS{Choice{QuestionModel::ANSWER_TRUE, "game_question_btn_label_true", -120},
                           Choice{QuestionModel::ANSWER_FALSE, "game_question_btn_label_false", 120}};

}  // namespace

// The answers are built first because both resting heights depend on how tall their container is.
// On a screen 768 high with three letters, the bottom is 728; a container 200 high then rests with
// its centre at 628 and the title's centre at 498.
GameQuestion::GameQuestion(const AssetStore& assets, bool isMultipleChoice) : _isMultipleChoice(isMultipleChoice) {
    if (isMultipleChoice) {
        createLetterAnswers(assets);
    } else {
        createTrueFalseAnswers(assets);
    }
    createTitle(assets);

    const double bottom = QMScreenRes::SCREEN_HEIGHT() - (isMultipleChoice ? 40 : 80);
    _answerEndY = bottom - _answerContainer->height() / 2;
    _titleEndY = bottom - _answerContainer->height() - 30;
    setX(QMScreenRes::SCREEN_CENTER_X());
    setVisible(false);
}

void GameQuestion::createLetterAnswers(const AssetStore& assets) {
    addPicture(*_answerContainer, assets.texture("game_question_answer_panel_bg"));
    for (const auto& [code, label, offset] : LETTERS) {
        auto button =
            _answerContainer->add<GameAnswerButtonQuestion>(assets, assets.texture(label), code, LETTER_WIDTH);
        button->positionABCLabel();
        button->setY(offset);
        _answers.add(button);
    }
}

void GameQuestion::createTrueFalseAnswers(const AssetStore& assets) {
    addPicture(*_answerContainer, assets.texture("game_question_answer_panel_bg_small"));
    for (const auto& [code, label, offset] : WORDS) {
        auto button = _answerContainer->add<GameAnswerButtonQuestion>(assets, assets.texture(label), code, WORD_WIDTH);
        button->positionTFLabel();
        button->setX(offset);
        _answers.add(button);
    }
}

void GameQuestion::createTitle(const AssetStore& assets) {
    const auto panel = addPicture(*_titleContainer, assets.texture("game_question_title_panel_bg"));
    _title = addLabel(
        *_titleContainer,
        {.width = panel->width() - 160, .height = panel->height() - 54, .size = 26, .font = QMGlobals::FONT_BALDER},
        "Question text?");
    // The timer belongs to the title's container, so it tilts and moves with the question.
    _timer = _titleContainer->add<GameTimer>(assets);
    _timer->setPosition(panel->width() / 2 - 30, 0);
    _timer->setVisible(true);
    _titleContainer->setRotation(BOARD_TILT);
}

void GameQuestion::setID() {
    _answers.reset();
    const QuestionModel* question = QMEpisode::inst().getQuestion();
    _title->setText(question != nullptr ? upperCase(question->title()) : "");

    const int correctID = question != nullptr ? question->correctID() : QuestionModel::NO_ANSWER;
    // The right answer is matched by position, counting from 0: a correctID of 1 marks B, or FALSE
    // on the other layout. Texts are filled in for lettered questions alone, and buttons beyond
    // the answers given are left empty.
    for (int index = 0; const auto& button : _answers.buttons()) {
        const bool hasText = _isMultipleChoice && question != nullptr && index < std::ssize(question->answers());
        button->setText(hasText ? question->answers()[index] : "");
        button->setCorrect(index++ == correctID);
    }
}

void GameQuestion::show(GameState /*state*/) {
    activeComponents().add(*this);
    // Only a hidden panel starts from above the screen. One that is already visible moves on from
    // where it stands.
    if (!isVisible()) {
        _titleContainer->setY(-_titleContainer->height());
        _answerContainer->setY(-_answerContainer->height());
    }
    setVisible(true);
    _answers.reset();
    _answers.enable();
    dropIn(*_titleContainer, _titleEndY);
    // The answers follow the title a tenth of a second later.
    dropIn(*_answerContainer, _answerEndY).delay(0.1s);
}

void GameQuestion::hide() {
    if (!isVisible()) {
        return;
    }
    // Stops the viewer from choosing while the panel falls; the pick can still be read.
    disable();
    const double bottom = QMScreenRes::SCREEN_HEIGHT();
    fallOut(*_answerContainer, bottom + _answerContainer->height());
    // Hidden only when the title has finished falling, since hiding at once would cut the movement
    // short. Until then isVisible stays true.
    fallOut(*_titleContainer, bottom + _titleContainer->height()).then([this] { setVisible(false); });
}

const IGameAnswer* GameQuestion::correctAnswer() const {
    const auto found = std::ranges::find_if(_answers.buttons(), &GameAnswerButton::isCorrect);
    return found == _answers.buttons().end() ? nullptr : found->get();
}

}  // namespace qm
