#pragma once

#include "sim/Signals.h"

/// A programme through the codecs of a broadcast, by ffmpeg. These throw std::runtime_error if it fails.
namespace sim {

/// The sound after ffmpeg has sent it as AAC, in stereo at 128 kbit/s.
Sound throughCodec(const Sound& sound);

/// The sound after ffmpeg has sent it as MP3 (LAME) in stereo at 128 kbit/s, decoded, put back in step with the
/// original and matched to its gain by least squares.
Sound throughMp3(const Sound& sound);

}  // namespace sim
