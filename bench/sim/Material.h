#pragma once

#include <string>
#include <vector>

#include "sim/Signals.h"

/// The programmes that the benchmark marks, made from recordings and by other programs, which throw
/// std::runtime_error if they fail.
namespace sim {

/// Two halves of the material that share no recording: no speaker, piece of music, melody or instrument's samples.
/// Both speak Czech and Dutch, each set with one actor of each language.
enum class HostSet { DEVELOPMENT, HELD_OUT };  // tune on DEVELOPMENT only; quote figures from HELD_OUT

const char* nameOf(HostSet set);

/// Seconds of each host class, and of the talkers.
constexpr double CLASS_SECONDS = 180;
/// dBFS of each host class while it sounds.
constexpr double LEVEL_DBFS = -24;

/// A few minutes at LEVEL_DBFS while it sounds.
struct Host {
    std::string name;
    Sound sound;
};

/// Recorded speech (two voices), speech over music, recorded music, a sustained tonal instrument, quiet plucked
/// notes, speech with long pauses, and the made-up hosts of the old bench. What is slow to make is kept in a folder
/// beside the program, so that only the made-up hosts depend on `dice`.
std::vector<Host> hostClasses(HostSet set, Dice& dice);

/// Scales `sound` to `dbfs` over the stretches where it sounds: every 50 ms within 30 dB of its mean power.
void setLevel(Sound& sound, double dbfs);

}  // namespace sim
