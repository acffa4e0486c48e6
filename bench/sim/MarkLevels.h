#pragma once

#include "sim/Signals.h"

namespace sim {

/// The mark's power against the programme's, in dB.
struct MarkLevels {
    double overall;
    double worstSecond;
    double worstOctave;
};

MarkLevels measureMark(const Sound& programme, const Sound& withMark);

}  // namespace sim
