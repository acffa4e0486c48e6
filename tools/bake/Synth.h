#pragma once

#include <string_view>
#include <vector>

namespace bake {

/// Samples a second, of all the sound that the baker makes.
inline constexpr int SOUND_RATE = 48000;

/// One channel; full scale is 1.
using Samples = std::vector<float>;

size_t sampleCount(double seconds);

struct Note {
    double fromHertz = 0;
    double toHertz = 0;  ///< Differs from `fromHertz` in a slide.
    double seconds = 0;  ///< How long it is held. Struck voices ring on regardless.
};

/// Throws for a voice that does not exist.
Samples synthesise(std::string_view voice, const Note& note);

/// Adds `sound` to `mix`, which grows as needed.
void mixInto(Samples& mix, const Samples& sound, double atSeconds, double gain);

/// The sound as heard in a small hall.
Samples withReverb(Samples sound);

/// Brings the loudest moment to the one level that all our sounds share, and ends the sound in a fade to silence.
Samples mastered(Samples sound);

}  // namespace bake
