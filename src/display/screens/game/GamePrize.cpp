/*
 * Builds the prize picture and the board below it once, from the current episode, and leaves the
 * board's two labels empty. setMessage fills them from the episode's outcome, so it must be called
 * once that is known and before the panel is shown.
 */
#include "display/screens/game/GamePrize.h"

#include "core/QMEpisode.h"
#include "core/QMScreenRes.h"

namespace qm {

GamePrize::GamePrize(const AssetStore& assets) {
    constexpr Point PRIZE{0, -100};
    constexpr double RIM = 40;
    // As large as the room above the board allows.
    const double scale = byScreenHeight(1.2, 1.0, 0.86);
    addPicture(*this, assets.texture("game_splat"), PRIZE)->setScale(scale);
    // The prize comes from the episode's own store, unlike the splat and the board, so the episode
    // must be loaded before this is built.
    addPicture(*this, QMEpisode::assets().findTexture("prize"), PRIZE)->setScale(scale);

    const auto message = add<Sprite>();
    const Rect board = addPicture(*message, assets.texture("game_answer_feedback"))->bounds();
    // Leaves a rim of 40 on both sides of the text.
    _header = addLabel(*message,
                       {.centre = {0, -20}, .width = board.width - 2 * RIM, .height = 0.7 * board.height, .size = 70});
    _subheader = addLabel(
        *message, {.centre = {0, 30}, .width = board.width - 2 * RIM, .height = 0.35 * board.height, .size = 35});
    _header->setAlpha(0.8);
    _subheader->setAlpha(0.8);
    message->setY(byScreenHeight(100, 85, 70));
    message->setRotation(BOARD_TILT);

    align();
    alignPivot();
    _endY = byScreenHeight(0.35, 0.325, 0.3) * QMScreenRes::SCREEN_HEIGHT();
}

void GamePrize::setMessage() {
    const bool won = QMEpisode::inst().hasWonEpisode();
    _header->setText(won ? "Priceless!" : "Hmm... This could've been yours");
    _subheader->setText(won ? "At least you've escaped the Time Sewers"
                            : "But you're off down the Time Sewers instead");
}

}  // namespace qm
