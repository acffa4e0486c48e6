#pragma once

#include <array>

/// The ear's critical bands and how a sound masks its neighbours in them, which the embedder's masking model and the
/// receiver's whitening share.
namespace platform::mark {

/// Where the critical bands meet, up to half of RATE.
inline constexpr std::array CRITICAL_EDGES_HZ = {0,    100,  200,  300,  400,  510,  630,  770,  920,  1080, 1270,
                                                 1480, 1720, 2000, 2320, 2700, 3150, 3700, 4400, 5300, 6000};

/// The level, in dB, at which masking takes a full-scale sine.
constexpr float FULL_SCALE_DB = 96;

/// The critical-band rate at `hertz`, in Bark.
double barkAt(double hertz);
/// The width of the critical band at `hertz`, in hertz: the span of one Bark there.
double criticalBandwidth(double hertz);

/// How far under itself, in dB, a masker of `level` dB masks noise that lies `dz` Bark above it (below, if negative).
float spread(float dz, float level);

}  // namespace platform::mark
