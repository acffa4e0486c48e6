/*
 * Closed-form fits for the ear's frequency scale and for masking along it; the pieces of spread
 * meet at -1, 0 and 1 Bark, so its curve has no jumps.
 */
#include "platform/detector/mark/CriticalBands.h"

#include <cmath>

namespace platform::mark {

float spread(float dz, float level) {
    if (dz < -1) {
        return 17 * (dz + 1) - (0.4f * level + 6);
    }
    if (dz < 0) {
        return (0.4f * level + 6) * dz;
    }
    if (dz < 1) {
        return -17 * dz;
    }
    // Louder maskers reach further up: 80 dB falls by 17 - 12 = 5 dB a Bark here, so dz = 2 gives
    // -22.
    return -(dz - 1) * (17 - 0.15f * level) - 17;
}

double barkAt(double hertz) {
    return 13 * std::atan(0.00076 * hertz) + 3.5 * std::atan(std::pow(hertz / 7500, 2));
}

double criticalBandwidth(double hertz) {
    // The inverse of the slope of barkAt.
    const double slope = 13 * 0.00076 / (1 + std::pow(0.00076 * hertz, 2)) +
                         3.5 * 2 * hertz / (7500.0 * 7500) / (1 + std::pow(hertz / 7500, 4));
    return 1 / slope;
}

}  // namespace platform::mark
