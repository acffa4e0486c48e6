/*
 * Runs the bar to its end and opens the home menu. `show` reads `_state` to choose the path, so
 * the state has to be set first.
 */
#include "display/screens/ScreenLoading.h"

#include "assets/AssetInitaliser.h"
#include "core/QMAnalytics.h"
#include "core/QMScreenManager.h"
#include "display/screens/ScreenHome.h"
#include "sound/QMSound.h"

namespace qm {

ScreenLoading::ScreenLoading() : ProgressScreen("loading") {}

void ScreenLoading::show() {
    appear(QMAnalytics::PAGE_LOADING);
    if (_state != STATE_FIRST_LAUNCH) {
        fillBarAndHandOver(1s);
        return;
    }
    startFollowing();
    // Listening starts before the setup does, so its completion cannot be missed.
    listenOnce(AssetInitaliser::inst(), Event::COMPLETE, [this] { fillBarAndHandOver(0.5s); });
    after(2s, [] { AssetInitaliser::inst().setupFirstPlay(); });
}

void ScreenLoading::advanceTime(Seconds /*passed*/) {
    moveBar(AssetInitaliser::inst().progress(), 0.5s);
}

void ScreenLoading::fillBarAndHandOver(Seconds duration) {
    // Following stops first, or the next frame would aim the bar back at the installer's progress.
    stopFollowing();
    stopTweens();
    moveBar(1, duration).then([] {
        QMScreenManager::inst().showScreen<ScreenHome>();
        QMSound::inst().playSFX(QMSound::SFX_OPENING_SCREEN);
    });
}

}  // namespace qm
