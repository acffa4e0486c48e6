/*
 * Runs a loop that shows pending notices before the app starts listening. show() sets a one-second
 * timer for check(), which asks offerNotice() for a popup. If there is one, its POPUP_CLOSED event
 * leads back to show(); if not, check() brings up the UI, listens for the corner gesture and
 * starts the watermark controller.
 */
#include "core/QMInitialiser.h"

#include "assets/AssetUpdater.h"
#include "core/QMScreenManager.h"
#include "core/QMTX.h"
#include "core/QMWatermarkController.h"
#include "display/popups/SyncErrorPopups.h"
#include "display/popups/UpdatePopups.h"
#include "display/ui/QMUI.h"
#include "events/QMEvent.h"
#include "platform/scene/Stage.h"

namespace qm {
namespace {

constexpr double CORNER_SIZE = 100;
constexpr Seconds HOLD_TIME = 5s;

// The flag is set as soon as the notice is due, even if the manager then refuses the popup and
// returns null. While the notice is not due, && stops early and leaves the flag alone.
template <class Popup>
Ref<AbstractPopup> offerOnce(bool due, bool& offered) {
    return due && !std::exchange(offered, true) ? QMScreenManager::inst().showPopup<Popup>() : nullptr;
}

}  // namespace

QMInitialiser::QMInitialiser() : Singleton("Error: Use QMInitaliser.inst instead of the new keyword.") {}

void QMInitialiser::show() {
    after(1s, [this] { check(); });
}

void QMInitialiser::check() {
    QMUI::inst().showingPopup(false);
    if (const auto notice = offerNotice()) {
        listenOnce(*notice, QMEvent::POPUP_CLOSED, [this] { show(); });
        return;
    }
    QMUI::inst().show();
    // check() can get here again through a later show(), and a second listener would handle each
    // touch twice.
    if (!_stageTouches.isActive()) {
        _stageTouches = listen(Stage::inst(), TouchEvent::TOUCH,
                               [this](Event& event) { watchCorner(event.as<TouchEvent>().touch()); });
    }
    QMWatermarkController::inst().start();
}

Ref<AbstractPopup> QMInitialiser::offerNotice() {
    // The order is the priority: a later source is asked only when the earlier ones gave null, so
    // at most one popup comes out of a call.
    const auto& sync = QMWatermarkController::inst();
    if (auto notice = offerOnce<PopupErrorSyncFailed>(sync.detectorStartError(), _displayedSyncError)) {
        return notice;
    }
    if (auto notice = AssetUpdater::inst().show()) {
        return notice;
    }
    if (auto notice = QMTX::inst().show()) {
        return notice;
    }
    return offerOnce<PopupErrorMicrophone>(sync.microphoneError(), _displayedMicError);
}

void QMInitialiser::watchCorner(const Touch& touch) {
    // The larger coordinate decides, so both must be under 100 to start: (40, 90) counts, (40,
    // 120) does not.
    const double reach = std::max(touch.position.x, touch.position.y);
    if (touch.phase == TouchPhase::began && !_isStageDown && reach < CORNER_SIZE) {
        _isStageDown = true;
        _gestureTimer = after(HOLD_TIME, [] { QMScreenManager::inst().showPopup<PopupUpdateEpisodes>(); });
    } else if (touch.phase == TouchPhase::ended || (touch.phase == TouchPhase::moved && reach > CORNER_SIZE)) {
        // Lifting the finger or sliding out of the corner before the five seconds are up stops the
        // offer. Clearing the flag lets the next touch start a new hold.
        _isStageDown = false;
        _gestureTimer.cancel();
    }
}

}  // namespace qm
