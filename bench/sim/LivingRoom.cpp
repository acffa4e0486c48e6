#include "sim/LivingRoom.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numbers>

#include "platform/media/Resampler.h"

namespace sim {

namespace {

using Place = LivingRoom::Place;

constexpr int MILLION = 1'000'000;
constexpr double VOLUME = 55;        // m³
constexpr double SOUND_SPEED = 343;  // m/s
/// Reflections up to this order are placed as images of the source; the diffuse tail stands for the rest.
constexpr int IMAGE_ORDER = 3;
/// Seconds over which the diffuse tail grows from the first reflection on.
constexpr double TAIL_ONSET = 0.02;
/// The early reflections carry at most this share of the reverberant energy.
constexpr double EARLY_SHARE = 0.5;

/// The reverberation time at the top of each band, against the one at 1 kHz: air and soft furnishings take the
/// highs away first.
struct Band {
    double high;
    double timeFactor;
};
constexpr std::array BANDS = {Band{250, 1.1},
                              Band{500, 1.05},
                              Band{1000, 1},
                              Band{2000, 0.92},
                              Band{4000, 0.8},
                              Band{8000, 0.65},
                              Band{INPUT_RATE / 2.0, 0.5}};

/// A peaking filter of `gainDb` at `hertz`, applied in place.
void peak(Sound& sound, double hertz, double gainDb, double q) {
    const double amplitude = std::pow(10, gainDb / 40);
    const double omega = 2 * std::numbers::pi * hertz / INPUT_RATE;
    const double alpha = std::sin(omega) / (2 * q);
    const double a0 = 1 + alpha / amplitude;
    const double b0 = (1 + alpha * amplitude) / a0;
    const double b1 = -2 * std::cos(omega) / a0;
    const double b2 = (1 - alpha * amplitude) / a0;
    const double a1 = b1;
    const double a2 = (1 - alpha / amplitude) / a0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (float& sample : sound) {
        const double y = b0 * sample + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = sample;
        y2 = y1;
        y1 = y;
        sample = static_cast<float>(y);
    }
}

/// Reflections by the image sources of a box room, each against the direct sound, at its delay after it.
Sound earlyReflections(const Place& room, const Place& source, const Place& listener, double reflection,
                       std::size_t length) {
    const auto distance = [](const Place& a, const Place& b) {
        return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
    };
    const double direct = distance(source, listener);
    Sound early(length);
    Place image{};
    std::array<int, 3> order{};
    const auto place = [&](const auto& self, int axis) -> void {
        if (axis == 3) {
            const int total = order[0] + order[1] + order[2];
            const double path = distance(image, listener);
            const std::size_t at = samplesIn((path - direct) / SOUND_SPEED);
            if (total > 0 && total <= IMAGE_ORDER && at < length) {
                early[at] += static_cast<float>(std::pow(reflection, total) * direct / path);
            }
            return;
        }
        for (int m = -IMAGE_ORDER; m <= IMAGE_ORDER; ++m) {
            for (int mirrored = 0; mirrored < 2; ++mirrored) {
                image[axis] = (1 - 2 * mirrored) * source[axis] + 2 * m * room[axis];
                order[axis] = std::abs(m - mirrored) + std::abs(m);
                self(self, axis + 1);
            }
        }
    };
    place(place, 0);
    return early;
}

/// Noise decaying exponentially in every band at that band's reverberation time, growing from `onset` seconds on.
Sound diffuseTail(double reverberationSeconds, double onset, std::size_t length, Dice& dice) {
    Sound tail(length);
    double low = 0;
    for (const Band& band : BANDS) {
        // A transform of a power of two is quick at any length of tail.
        const Sound part = noiseBetween(low, band.high, std::bit_ceil(length), dice);
        const double decay = 3 * std::numbers::ln10 / (reverberationSeconds * band.timeFactor);  // 60 dB in power
        for (std::size_t i = 0; i < length; ++i) {
            tail[i] += static_cast<float>(part[i] * std::exp(-decay * static_cast<double>(i) / INPUT_RATE));
        }
        low = band.high;
    }
    for (std::size_t i = 0; i < length; ++i) {
        const double since = static_cast<double>(i) / INPUT_RATE - onset;
        tail[i] *= since <= 0 ? 0.0f : static_cast<float>(1 - std::exp(-since / TAIL_ONSET));
    }
    return tail;
}

double energy(const Sound& sound) {
    return power(sound) * static_cast<double>(sound.size());
}

void scaleTo(Sound& sound, double wanted) {
    const auto gain = static_cast<float>(std::sqrt(wanted / std::max(energy(sound), 1e-30)));
    std::ranges::for_each(sound, [gain](float& sample) { sample *= gain; });
}

}  // namespace

LivingRoom::LivingRoom(Dice& dice, std::optional<double> reverberantShare)
    : _dice(dice()),
      _reverberationSeconds(between(_dice, 0.4, 0.7)),
      _directToReverberantDb(-9 * reverberantShare.value_or(between(_dice, 0, 1))),
      _driftPpm(static_cast<int>(std::lround(between(_dice, 50, 200))) * (_dice() % 2 == 0 ? 1 : -1)) {
    const double height = between(_dice, 2.4, 2.7);
    const double aspect = between(_dice, 1.2, 1.7);
    const double width = std::sqrt(VOLUME / height / aspect);
    _room = {width, aspect * width, height};
    const Place television = {width / 2 + between(_dice, -0.6, 0.6), between(_dice, 0.3, 0.6),
                              between(_dice, 0.8, 1.2)};
    const double distance = between(_dice, 2, 4);
    const double angle = between(_dice, -0.5, 0.5);
    _listener = {std::clamp(television[0] + distance * std::sin(angle), 0.3, width - 0.3),
                 std::min(television[1] + distance * std::cos(angle), _room[1] - 0.3), between(_dice, 0.7, 1.3)};
    _response = respond(television, _directToReverberantDb);
    _phone = {.noiseBrightness = between(_dice, 0.03, 0.5),
              .noiseDb = between(_dice, -20, -15),
              .selfNoiseDb = between(_dice, -38, -30),
              .low = between(_dice, 100, 200),
              .high = between(_dice, 9'000, 15'000),
              .resonance = between(_dice, 2'000, 6'000),
              .resonanceDb = between(_dice, 1, 4),
              .resonanceQ = between(_dice, 1, 2)};
    // The television's speaker: its band, and the ripple of a small box.
    bandPass(_response, between(_dice, 130, 180), between(_dice, 11'000, 13'000));
    for (int ripple = 0; ripple < 4; ++ripple) {
        peak(_response, std::exp(between(_dice, std::log(200), std::log(10'000))), between(_dice, -3, 3),
             between(_dice, 1, 4));
    }
}

Sound LivingRoom::respond(const Place& source, double directToReverberantDb) {
    const double surface = 2 * (_room[0] * _room[1] + _room[0] * _room[2] + _room[1] * _room[2]);
    // By Sabine's formula, and the share of the sound's pressure that a wall sends back.
    const double absorption = std::min(0.161 * VOLUME / (surface * _reverberationSeconds), 0.9);
    const double reflection = std::sqrt(1 - absorption);
    const std::size_t length = samplesIn(_reverberationSeconds * BANDS[0].timeFactor * 70 / 60);
    Sound early = earlyReflections(_room, source, _listener, reflection, length);
    const auto first = std::ranges::find_if(early, [](float sample) { return sample != 0; }) - early.begin();
    Sound tail = diffuseTail(_reverberationSeconds, static_cast<double>(first) / INPUT_RATE, length, _dice);
    const double reverberant = std::pow(10, -directToReverberantDb / 10);
    scaleTo(early, std::min(energy(early), EARLY_SHARE * reverberant));
    scaleTo(tail, reverberant - energy(early));
    Sound response(length);
    response[0] = 1;
    for (std::size_t i = 0; i < length; ++i) {
        response[i] += early[i] + tail[i];
    }
    return response;
}

double LivingRoom::pace() const {
    return 1 + static_cast<double>(_driftPpm) / MILLION;
}

Sound LivingRoom::hear(const Sound& programme, const Sound& talkers) {
    Sound sound = platform::resample(convolve(programme, _response), MILLION + _driftPpm, MILLION);
    const double level = power(sound);
    addAt(sound, noise(secondsOf(sound), _phone.noiseBrightness, _dice), level, _phone.noiseDb);
    addAt(sound, noise(secondsOf(sound), 1, _dice), level, _phone.selfNoiseDb);
    if (!talkers.empty()) {
        // People on the sofa, nearer the phone than the set.
        const Place talker = {std::clamp(_listener[0] + between(_dice, -1.5, 1.5), 0.3, _room[0] - 0.3),
                              std::clamp(_listener[1] + between(_dice, -1.5, 1.5), 0.3, _room[1] - 0.3),
                              between(_dice, 0.9, 1.3)};
        addAt(sound, convolve(talkers, respond(talker, between(_dice, -6, 3))), level, -5);
    }
    bandPass(sound, _phone.low, _phone.high);
    peak(sound, _phone.resonance, _phone.resonanceDb, _phone.resonanceQ);
    return sound;
}

}  // namespace sim
