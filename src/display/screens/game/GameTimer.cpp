/*
 * Shows the seconds it is given on one of two badges and sounds the final countdown; it keeps no
 * time itself, so its caller must supply each second.
 */
#include "display/screens/game/GameTimer.h"

#include "core/QMScreenRes.h"
#include "sound/QMSound.h"

namespace qm {

GameTimer::GameTimer(const AssetStore& assets)
    : _default(addPicture(*this, assets.texture("game_question_title_timer_default"))),
      _alert(addPicture(*this, assets.texture("game_question_title_timer_red"))),
      _text(addLabel(*this, {.width = 64, .height = 40, .size = 30, .font = QMGlobals::FONT_BALDER}, "20")) {
    _alert->setVisible(false);
    align();
    _endY = QMScreenRes::SCREEN_HEIGHT() / 8;
}

void GameTimer::update(int seconds) {
    constexpr int ALERT_SECONDS = 3;
    _text->setText(std::to_string(seconds));
    _default->setVisible(seconds > ALERT_SECONDS);
    _alert->setVisible(seconds <= ALERT_SECONDS);
    // Tests for equality so that a countdown through 3, 2, 1 starts the sound once. One that skips
    // 3 stays silent.
    if (seconds == ALERT_SECONDS) {
        QMSound::inst().playSFX(QMSound::SFX_THREE_SECOND_COUNTDOWN);
    }
}

}  // namespace qm
