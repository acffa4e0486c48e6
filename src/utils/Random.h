#pragma once

#include "platform/runtime/Run.h"

namespace qm {

struct Random {
    Random() = delete;

    /// From `min` up to, but not including, `max` + 1.
    static double randomRange(double min, double max) { return platform::randomUnit() * (max - min + 1) + min; }

    /// From `min` to `max`, both included.
    static int randomRangeInt(int min, int max) { return static_cast<int>(randomRange(0, max - min)) + min; }
};

}  // namespace qm
