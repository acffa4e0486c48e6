/*
 * Lays out the two prediction panels and marks their outcomes from the episode's current round.
 * Both constructors fill the shared answer group, which holds the viewer's pick, and then set the
 * height at which the panel comes to rest. Outcomes are drawn on top of that: setWinner changes
 * how the buttons look, while setCorrectAnswer moves a tick, so neither goes through the group's
 * selection.
 */
#include "display/screens/game/GamePrediction.h"

#include <fmt/format.h>

#include <cmath>

#include "core/QMEpisode.h"
#include "core/QMLogger.h"
#include "core/QMScreenRes.h"

namespace qm {

constexpr double FRAME_WIDTH = 150;

// Undoes setEndPosition. The constructors call it too, so that the first show has a height to go
// to.
void GamePrediction::resetEndPosition() {
    _endY = _restingHeight * QMScreenRes::SCREEN_HEIGHT();
}

GameAllPlay::GameAllPlay(const AssetStore& assets) : GamePrediction(0.75) {
    constexpr std::array CODES{QuestionModel::ANSWER_PLAYER_1, QuestionModel::ANSWER_PLAYER_2,
                               QuestionModel::ANSWER_PLAYER_3};
    const auto& episode = QMEpisode::inst();
    for (int contestant = 0; contestant < PlayerModel::STUDIO_PLAYERS; ++contestant) {
        auto button = add<GameAnswerButtonGameAllPlay>(assets, episode.players()[contestant].name(),
                                                       episode.getPlayerTexture(contestant + 1), CODES[contestant]);
        // The middle contestant stands at 0 and the others a quarter of the screen away: -256 and
        // 256 on a screen 1024 wide.
        button->setX((contestant - 1) * QMScreenRes::SCREEN_WIDTH() / 4);
        _answers.add(button);
        // The same button is kept a second time, in contestant order, so that setWinner can index
        // it by the episode's winner numbers.
        _contestants.push_back(button);
    }
    align();
    resetEndPosition();
}

// Deselecting the buttons directly, not through the group, clears their look without forgetting
// the pick. Winner numbers must be valid contestant indices, as the lookup is unchecked.
void GameAllPlay::setWinner() {
    std::ranges::for_each(_contestants, &GameAnswerButton::deselect);
    const auto winners = QMEpisode::inst().getRoundWinners();
    for (const int winner : winners) {
        _contestants[winner]->won();
    }
    QMLogger::log(this, "WINNERS:", fmt::format("[{}]", fmt::join(winners, ",")));
}

GameSinglePlay::GameSinglePlay(const AssetStore& assets) : GamePrediction(0.65) {
    const auto addButton = [&](std::string_view label, std::string_view tag, std::string_view code, double x) {
        auto button = add<GameAnswerButtonGameSinglePlay>(assets, label, tag, code);
        button->setX(x);
        _answers.add(button);
    };
    addButton("game_question_btn_label_yes", "game_single_play_btn_bound_to_win", QuestionModel::ANSWER_YES, -200);
    addButton("game_question_btn_label_no", "game_single_play_btn_hasnt_a_chance", QuestionModel::ANSWER_NO, 200);
    addPicture(*this, assets.texture("player_bar_player_profile"), {}, FRAME_WIDTH);
    // Stays without a picture until setPlayerImage, which makes it 135 wide inside the frame of
    // 150.
    _portrait = add<Image>();
    _tick = addPicture(*this, assets.texture("game_single_play_tick"));
    align();
    resetEndPosition();
}

void GameSinglePlay::show(GameState state) {
    // Removes the tick of an earlier round before the panel comes back.
    _tick->setVisible(false);
    GamePrediction::show(state);
}

void GameSinglePlay::setCorrectAnswer() {
    const QuestionModel* game = QMEpisode::inst().getQuestion();
    for (const auto& button : _answers.buttons()) {
        // With no question, or one without a right answer, no button matches and the tick is left
        // as it was.
        const bool isRight = game != nullptr && game->correctID() != QuestionModel::NO_ANSWER &&
                             game->convertAnswerToInt(button->name()) == game->correctID();
        if (isRight) {
            // At the button's outer end, clear of the portrait.
            _tick->setPosition(button->x() + std::copysign(140, button->x()), -26);
            // copysign pushes the tick away from the middle on either side: the button at -200
            // puts it at -340, the one at 200 at 340.
            _tick->setVisible(true);
        }
    }
}

void GameSinglePlay::setPlayerImage() {
    setPicture(*_portrait, QMEpisode::inst().getGamePlayerTexture(), FRAME_WIDTH - 15);
}

}  // namespace qm
