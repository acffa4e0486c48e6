#pragma once

#include <vector>

#include "sim/Signals.h"

/// Sound made up by other programs. These throw std::runtime_error if the program fails.
namespace sim {

/// Made-up quiz talk by espeak-ng, in changing voices, with pauses between the sentences.
Sound speech(double seconds, Dice& dice);

/// A General MIDI program and the key that its tunes are in.
struct Voice {
    int program;
    int tonic;
    /// Held chords under the tune, as an organ or strings play.
    bool chords = false;
};

/// The voices rendered by fluidsynth, each for an equal share of the time: slow tunes, or single plucked notes left to
/// ring.
Sound ensemble(const std::vector<Voice>& voices, double seconds, bool plucked, Dice& dice);

}  // namespace sim
