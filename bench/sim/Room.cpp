/*
 * Simulates a loudspeaker heard across a room. The constructor draws a clock drift and one impulse
 * response, which stay fixed for the room's life, while the noise and the talkers' own response
 * are drawn afresh in each call of `hear`. So two calls with the same programme differ.
 */
#include "sim/Room.h"

#include "platform/media/Resampler.h"

namespace sim {

namespace {

constexpr int MILLION = 1'000'000;

/// The direct sound, and as much again in a few early reflections and a diffuse tail.
Sound drawResponse(Dice& dice) {
    const double reverberationTime = between(dice, 0.3, 0.7);
    Sound tail = noise(reverberationTime, 1, dice);
    for (std::size_t i = 0; i < tail.size(); ++i) {
        // Silent for 5 ms, then falling by 60 dB over the tail's length.
        tail[i] *= i < samplesIn(0.005) ? 0 : std::pow(1e-3f, static_cast<float>(i) / tail.size());
    }
    Sound early(tail.size());
    for (int reflection = 0; reflection < 6; ++reflection) {
        early[samplesIn(between(dice, 0.002, 0.035))] = static_cast<float>(between(dice, -1, 1));
    }
    addAt(tail, early, power(tail), between(dice, -10, 0));
    Sound response(tail.size());
    response[0] = 1;
    // Both powers are means over the same length, so the tail gets as much energy as the single
    // direct sample.
    addAt(response, tail, power(response), 0);
    return response;
}

}  // namespace

// `_dice` is declared first, so it is seeded before the drift and the response draw from it.
Room::Room(Dice& dice)
    : _dice(dice()), _driftPpm(static_cast<int>(between(_dice, -100, 100))), _response(drawResponse(_dice)) {
    // Drawn in a statement of its own, as the order in which arguments are evaluated is not fixed.
    const double low = between(_dice, 150, 350);
    bandPass(_response, low, between(_dice, 6000, 12000));
}

double Room::pace() const {
    return 1 + static_cast<double>(_driftPpm) / MILLION;
}

Sound Room::hear(const Sound& programme, const Sound& talkers) {
    Sound sound = platform::resample(convolve(programme, _response), MILLION + _driftPpm, MILLION);
    // Measured before anything is added, so that noise and talkers are both set against the
    // programme alone.
    const double level = power(sound);
    const double seconds = static_cast<double>(sound.size()) / INPUT_RATE;
    addAt(sound, noise(seconds, between(_dice, 0.05, 1), _dice), level, -15);
    if (!talkers.empty()) {
        addAt(sound, convolve(talkers, drawResponse(_dice)), level, -5);
    }
    return sound;
}

}  // namespace sim
