#pragma once

#include <string>
#include <vector>

#include "support/sound/Signals.h"

/// Sound that other programs make for the benchmark. These throw std::runtime_error if the program fails.
namespace sim {

/// Made-up quiz talk by espeak-ng, in changing voices, with pauses between the sentences.
Sound speech(double seconds, Dice& dice);

/// The sound after ffmpeg has sent it as AAC, in stereo at 128 kbit/s.
Sound throughCodec(const Sound& sound);

/// The sound after ffmpeg has sent it as MP3 (LAME) in stereo at 128 kbit/s, decoded, put back in step with the
/// original and matched to its gain by least squares.
Sound throughMp3(const Sound& sound);

/// Two halves of the material that share no recording: no speaker, piece of music, melody or instrument's samples.
/// Both speak Czech and Dutch, each set with one actor of each language.
enum class HostSet { DEVELOPMENT, HELD_OUT };  // tune on DEVELOPMENT only; quote figures from HELD_OUT

const char* nameOf(HostSet set);

/// A few minutes at -24 dBFS while it sounds.
struct Host {
    std::string name;
    Sound sound;
};

/// Recorded speech (two voices), speech over music, recorded music, a sustained tonal instrument, quiet plucked
/// notes, speech with long pauses, and the made-up hosts of the old bench. What is slow to make is kept in a folder
/// beside the program, so that only the made-up hosts depend on `dice`.
std::vector<Host> hostClasses(HostSet set, Dice& dice);

/// Two streams of recorded words and syllables at once, in voices and languages that no host of either set holds,
/// each set from languages of its own.
Sound talkers(HostSet set, Dice& dice);

}  // namespace sim
