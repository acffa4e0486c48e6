#pragma once

#include "core/Prelude.h"
#include "platform/runtime/Geometry.h"

namespace qm {

/// The screen in logical units: the design size fitted to the device without a letterbox, so that one side has the
/// design's length and the other at most that.
struct QMScreenRes {
    QMScreenRes() = delete;

    /// Records the full screen, and from then on follows resizes and refuses the portrait orientations.
    static void init(double baseWidth, double baseHeight);

    /// The whole screen, in pixels.
    static Rect createSmartViewport();

    /// Sizes the display list's stage for the screen that `init` recorded.
    static void setStageSize();

    static double SCREEN_WIDTH();
    static double SCREEN_HEIGHT();
    static double SCREEN_CENTER_X() { return SCREEN_WIDTH() / 2; }
    static double SCREEN_CENTER_Y() { return SCREEN_HEIGHT() / 2; }
    static bool IS_PORTRAIT();

    /// How many whole times the design's width fits in the screen's pixels; at least 1.
    static int CONTENT_SCALE();
};

/// The first value on screens more than 700 high, the second on those more than 600 high, else the third.
template <class T>
T byScreenHeight(T tall, T medium, T low) {
    const double height = QMScreenRes::SCREEN_HEIGHT();
    if (height > 700) {
        return tall;
    }
    return height > 600 ? medium : low;
}

}  // namespace qm
