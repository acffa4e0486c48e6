#pragma once

#include "support/sound/Signals.h"

/// Sound that other programs make for the benchmark. These throw std::runtime_error if the program fails.
namespace sim {

/// Made-up quiz talk by espeak-ng, in changing voices, with pauses between the sentences.
Sound speech(double seconds, Dice& dice);

/// The sound after ffmpeg has sent it as AAC, in stereo at 128 kbit/s.
Sound throughCodec(const Sound& sound);

}  // namespace sim
