/*
 * Stacks the badge's pictures on one centre and gives each look by showing a subset of them. The
 * show methods go through `showOnly`, which ends a running turn before it sets the layers. The
 * turning looks call `startTurning` after it, since the other order would cancel the new turn at
 * once.
 */
#include "display/components/SyncSpinner.h"

#include <algorithm>

#include "assets/CoreAssets.h"
#include "core/QMLogger.h"

namespace qm {
namespace {

// The turn is counted in frames, not in time: a full circle takes 72 of them, or 1.2 s at 60
// frames a second.
constexpr double TURN_PER_FRAME = degrees(5);

}  // namespace

SyncSpinner::SyncSpinner() {
    const auto addLayer = [this](std::string_view name) {
        auto layer = add<Image>(CoreAssets::texture(name));
        layer->alignPivot();
        return layer;
    };
    // These two are not kept in `_layers`, so `showOnly` leaves them visible under each look.
    addLayer("sync_spinner_bg");
    addLayer("sync_spinner_outer_border");
    _layers[GREEN_RING] = addLayer("sync_spinner_idle_green");
    _layers[PINK_RING] = addLayer("sync_spinner_idle_pink");
    _layers[LOADING_RING] = addLayer("sync_spinner_loading_pink");
    _layers[ALARM] = addLayer("sync_spinner_icon_alarm");
    _layers[CONNECTED] = addLayer("sync_spinner_icon_connected");
    _layers[COUNTER] = addLayer("sync_spinner_icon_counter");
    _layers[SYNC] = addLayer("sync_spinner_icon_sync");
    _layers[REWIND] = addLayer("sync_spinner_icon_rewind");
    setTouchable(false);
    setVisible(false);
}

void SyncSpinner::showConnected() {
    showOnly({CONNECTED, GREEN_RING});
}

void SyncSpinner::showAlarm() {
    showOnly({ALARM, PINK_RING});
}

void SyncSpinner::showCounter() {
    showOnly({COUNTER, PINK_RING});
}

void SyncSpinner::showTimeShift() {
    QMLogger::log(this, "SHOW TIME SHIFT");
    showOnly({CONNECTED, GREEN_RING, LOADING_RING, REWIND});
    startTurning();
}

void SyncSpinner::showSync() {
    showOnly({SYNC, GREEN_RING, LOADING_RING});
    startTurning();
}

void SyncSpinner::showOnly(std::initializer_list<Layer> layers) {
    stop();
    for (int layer = 0; layer < LAYER_COUNT; ++layer) {
        _layers[layer]->setVisible(std::ranges::find(layers, layer) != layers.end());
    }
    setVisible(true);
}

void SyncSpinner::startTurning() {
    // The angles are not reset between looks, and the hidden sync icon turns too during a time
    // shift.
    _turning = everyFrame([this](Seconds) {
        _layers[SYNC]->setRotation(_layers[SYNC]->rotation() - TURN_PER_FRAME);
        _layers[LOADING_RING]->setRotation(_layers[LOADING_RING]->rotation() + TURN_PER_FRAME);
    });
}

}  // namespace qm
