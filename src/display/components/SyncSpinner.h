#pragma once

#include <array>

#include "core/Prelude.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"

namespace qm {

/// The round sync badge, centred on its origin. It is invisible until a look is chosen.
class SyncSpinner : public Sprite {
public:
    SyncSpinner();

    void showConnected();
    void showAlarm();
    void showCounter();
    /// These two turn.
    void showTimeShift();
    void showSync();

    /// Ends the turning and keeps the look.
    void stop() { _turning.cancel(); }

private:
    /// From bottom to top.
    enum Layer { GREEN_RING, PINK_RING, LOADING_RING, ALARM, CONNECTED, COUNTER, SYNC, REWIND, LAYER_COUNT };

    void showOnly(std::initializer_list<Layer> layers);
    void startTurning();

    std::array<Ref<Image>, LAYER_COUNT> _layers;
    Handle _turning;
};

}  // namespace qm
