#pragma once

#include <string>
#include <vector>

namespace sim {

/// Seconds from the start, a MIDI key and velocity.
struct Note {
    double start;
    double seconds;
    int key;
    int velocity;
};

/// A standard MIDI file of one track: the notes on `program`, at 1000 ticks a second.
std::string midiFile(int program, const std::vector<Note>& notes);

}  // namespace sim
