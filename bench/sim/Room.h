#pragma once

#include "sim/Signals.h"

namespace sim {

/// What a microphone hears of a small loudspeaker across a room drawn at random: reverberation as strong as the
/// direct sound, up to 100 ppm of clock drift and steady noise 15 dB down. The direct sound takes no time. Far kinder
/// than a living room: the receiver's tests hear the mark through it, and the bench through LivingRoom.
class Room {
public:
    explicit Room(Dice& dice);

    /// Seconds of the programme that pass in one second of the microphone's.
    double pace() const;

    /// `talkers`, unless empty, are heard 5 dB under the programme.
    Sound hear(const Sound& programme, const Sound& talkers = {});

private:
    Dice _dice;
    int _driftPpm;
    Sound _response;
};

}  // namespace sim
