#pragma once

#include <array>
#include <optional>

#include "sim/Signals.h"

namespace sim {

/// What a phone hears of a television across a living room drawn at random: 55 m³, a reverberation time of 0.4 to
/// 0.7 s (shorter at high frequencies), the set 2 to 4 m away with a direct-to-reverberant ratio of -9 to 0 dB, a
/// television speaker's band (150 Hz to 12 kHz, with ripple), a phone microphone's band and self-noise, clocks 50 to
/// 200 ppm apart either way, and steady room noise 15 to 20 dB under the programme. The direct sound takes no time.
class LivingRoom {
public:
    /// Across, into and up the room, in metres.
    using Place = std::array<double, 3>;

    /// `reverberantShare`, from 0 to 1, places the direct-to-reverberant ratio from its best to its worst; when
    /// none, it is drawn too.
    explicit LivingRoom(Dice& dice, std::optional<double> reverberantShare = {});

    /// Seconds of the programme that pass in one second of the microphone's.
    double pace() const;
    int driftPpm() const { return _driftPpm; }
    double reverberationSeconds() const { return _reverberationSeconds; }
    double directToReverberantDb() const { return _directToReverberantDb; }

    /// `talkers`, unless empty, are people talking in the room, 5 dB under the programme.
    Sound hear(const Sound& programme, const Sound& talkers = {});

    /// The television's sound as it reaches the microphone, before the microphone's band.
    const Sound& response() const { return _response; }

private:
    /// The response from `source` to the microphone: the direct sound, image-source reflections and a diffuse tail.
    Sound respond(const Place& source, double directToReverberantDb);

    /// The room's steady noise, and the phone: its microphone's self-noise, band and the resonance of its port. Levels
    /// are against the programme as heard.
    struct Phone {
        double noiseBrightness;
        double noiseDb;
        double selfNoiseDb;
        double low;
        double high;
        double resonance;
        double resonanceDb;
        double resonanceQ;
    };

    Dice _dice;
    /// Width, depth and height, and where the microphone is.
    Place _room{};
    Place _listener{};
    double _reverberationSeconds;
    double _directToReverberantDb;
    int _driftPpm;
    Sound _response;
    Phone _phone{};
};

}  // namespace sim
