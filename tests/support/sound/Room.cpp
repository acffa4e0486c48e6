#include "support/sound/Room.h"

#include <algorithm>
#include <numbers>

#include "platform/media/Resampler.h"

namespace sim {

namespace {

constexpr int MILLION = 1'000'000;

/// The direct sound, and as much again in a few early reflections and a diffuse tail.
Sound drawResponse(Dice& dice) {
    const double reverberationTime = between(dice, 0.3, 0.7);
    Sound tail = noise(reverberationTime, 1, dice);
    for (std::size_t i = 0; i < tail.size(); ++i) {
        tail[i] *= i < samplesIn(0.005) ? 0 : std::pow(1e-3f, static_cast<float>(i) / tail.size());
    }
    Sound early(tail.size());
    for (int reflection = 0; reflection < 6; ++reflection) {
        early[samplesIn(between(dice, 0.002, 0.035))] = static_cast<float>(between(dice, -1, 1));
    }
    addAt(tail, early, power(tail), between(dice, -10, 0));
    Sound response(tail.size());
    response[0] = 1;
    addAt(response, tail, power(response), 0);
    return response;
}

/// Takes away what lies under `low` and over `high` hertz, by 12 dB an octave.
void bandPass(Sound& sound, double low, double high) {
    const auto share = [](double hertz) { return 1 - std::exp(-2 * std::numbers::pi * hertz / RATE); };
    const double lowShare = share(low);
    const double highShare = share(high);
    for (int pass = 0; pass < 2; ++pass) {
        double bass = 0;
        double kept = 0;
        for (float& sample : sound) {
            bass += lowShare * (sample - bass);
            kept += highShare * (sample - bass - kept);
            sample = static_cast<float>(kept);
        }
    }
}

Sound convolve(const Sound& sound, Sound response) {
    constexpr int SIZE = 1 << 17;
    const std::size_t step = SIZE - response.size();
    platform::mark::RealFft fft(SIZE);
    response.resize(SIZE);
    const platform::mark::Spectrum filter = fft.forward(response);
    Sound result(sound.size() + SIZE);
    for (std::size_t start = 0; start < sound.size(); start += step) {
        Sound block(SIZE);
        std::copy_n(&sound[start], std::min(step, sound.size() - start), block.begin());
        platform::mark::Spectrum spectrum = fft.forward(block);
        std::ranges::transform(spectrum, filter, spectrum.begin(), std::multiplies());
        block = fft.inverse(spectrum);
        for (std::size_t i = 0; i < SIZE; ++i) {
            result[start + i] += block[i] / SIZE;
        }
    }
    result.resize(sound.size());
    return result;
}

}  // namespace

Room::Room(Dice& dice)
    : _dice(dice()), _driftPpm(static_cast<int>(between(_dice, -100, 100))), _response(drawResponse(_dice)) {
    const double low = between(_dice, 150, 350);
    bandPass(_response, low, between(_dice, 6000, 12000));
}

double Room::pace() const {
    return 1 + static_cast<double>(_driftPpm) / MILLION;
}

Sound Room::hear(const Sound& programme, const Sound& talkers) {
    Sound sound = platform::resample(convolve(programme, _response), MILLION + _driftPpm, MILLION);
    const double level = power(sound);
    const double seconds = static_cast<double>(sound.size()) / RATE;
    addAt(sound, noise(seconds, between(_dice, 0.05, 1), _dice), level, -15);
    if (!talkers.empty()) {
        addAt(sound, convolve(talkers, drawResponse(_dice)), level, -5);
    }
    return sound;
}

}  // namespace sim
