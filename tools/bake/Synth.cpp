#include "Synth.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>

namespace bake {
namespace {

constexpr double TURN = 2 * std::numbers::pi;

/// Nothing shriller than this is made, in hertz.
constexpr double HIGHEST_PARTIAL = 11000;

struct Partial {
    double ratio = 0;  ///< To the note's frequency.
    double level = 0;
};

struct Voice {
    std::string_view name;
    std::array<Partial, 8> partials{};
    double attack = 0.003;  ///< Seconds.
    double ring = 0;        ///< Seconds for a struck voice to fall to a third; 0 for one that is blown or bowed.
    double vibrato = 0;     ///< As a fraction of the frequency.
    double vibratoRate = 6;
    double bend = 0;  ///< How far off pitch the note starts, as a fraction of the frequency.
    double noise = 0;
    double noiseWidth = 1;  ///< Of the band of noise round the note's frequency, relative to it.
    bool swells = false;    ///< Rises and falls over the whole of the note.
};

// clang-format off
constexpr Voice VOICES[] = {
    {.name = "marimba", .partials = {{{1, 1}, {4, 0.3}, {9.9, 0.06}}}, .ring = 0.13},
    {.name = "bell",    .partials = {{{1, 0.8}, {2, 0.25}, {2.76, 0.2}, {5.4, 0.08}}}, .ring = 0.24},
    {.name = "harp",    .partials = {{{1, 0.8}, {2, 0.4}, {3, 0.2}, {4, 0.1}, {5, 0.05}}}, .ring = 0.2},
    {.name = "bass",    .partials = {{{1, 0.8}, {2, 0.55}, {3, 0.3}, {4, 0.12}}}, .attack = 0.008, .ring = 0.18},
    {.name = "gong",    .partials = {{{1, 0.6}, {1.51, 0.4}, {2.02, 0.4}, {2.47, 0.3}, {3.17, 0.25}, {4.23, 0.15},
                                      {5.43, 0.1}}}, .attack = 0.012, .ring = 0.42},
    {.name = "block",   .partials = {{{1, 1}, {2.3, 0.35}}}, .attack = 0.002, .ring = 0.028, .noise = 0.15},
    {.name = "bubble",  .partials = {{{1, 1}}}, .attack = 0.006, .ring = 0.05, .bend = -0.5},
    {.name = "drum",    .partials = {{{1, 1}, {1.5, 0.4}, {1.98, 0.3}, {2.44, 0.15}}}, .ring = 0.14, .bend = 0.4,
                        .noise = 0.2},
    {.name = "spring",  .partials = {{{1, 0.8}, {2, 0.35}, {3, 0.2}, {4, 0.08}}}, .attack = 0.008, .ring = 0.16,
                        .vibrato = 0.12, .vibratoRate = 19},
    {.name = "snare",   .attack = 0.002, .ring = 0.04, .noise = 0.7},
    {.name = "cymbal",  .partials = {{{0.61, 0.04}, {0.83, 0.04}, {1.17, 0.03}, {1.41, 0.03}}}, .attack = 0.005,
                        .ring = 0.33, .noise = 0.4, .noiseWidth = 0.7},
    {.name = "brass",   .partials = {{{1, 0.45}, {2, 0.36}, {3, 0.25}, {4, 0.15}, {5, 0.09}, {6, 0.05}, {7, 0.025},
                                      {8, 0.012}}}, .attack = 0.03, .vibrato = 0.004, .bend = -0.03},
    {.name = "reed",    .partials = {{{1, 0.55}, {2, 0.08}, {3, 0.3}, {5, 0.12}, {7, 0.04}}}, .attack = 0.03,
                        .vibrato = 0.012, .bend = -0.05},
    {.name = "flute",   .partials = {{{1, 0.6}, {2, 0.1}, {3, 0.04}}}, .attack = 0.035, .vibrato = 0.006, .noise = 0.03,
                        .noiseWidth = 0.3},
    {.name = "whoosh",  .noise = 0.5, .noiseWidth = 0.5, .swells = true},
};
// clang-format on

constexpr double RELEASE_SECONDS = 0.07;
constexpr double BEND_SECONDS = 0.025;

/// A struck note is over when it has fallen for this many times its ring.
constexpr double RINGS = 6;

/// From 0 to 1 without a corner at either end.
double smoothStep(double fraction) {
    return 0.5 - 0.5 * std::cos(std::numbers::pi * std::clamp(fraction, 0.0, 1.0));
}

/// Noise in a band that can move, of about the same power wherever it stands.
class NoiseBand {
public:
    double next(double hertz, double width) {
        const double white = 2.0 * double(_random()) / double(std::minstd_rand::max()) - 1;
        const double g = std::tan(std::numbers::pi * std::min(hertz, HIGHEST_PARTIAL) / SOUND_RATE);
        const double band = (_band + g * (white - _low)) / (1 + g * (g + width));
        _low += 2 * g * band;
        _band = 2 * band - _band;
        return band * std::sqrt(width / g);
    }

private:
    std::minstd_rand _random;
    double _band = 0;
    double _low = 0;
};

double envelope(const Voice& voice, double time, double length) {
    if (voice.swells) {
        return smoothStep(time / (0.6 * length)) * smoothStep((length - time) / (0.4 * length));
    }
    const double decay = voice.ring > 0 ? std::exp(-time / voice.ring) : 0.8 + 0.2 * std::exp(-time / 0.1);
    return smoothStep(time / voice.attack) * decay * smoothStep((length - time) / RELEASE_SECONDS);
}

double tone(const Voice& voice, double phase, double hertz, double time) {
    double sum = 0;
    for (const auto& [ratio, level] : voice.partials) {
        if (level > 0 && ratio * hertz < HIGHEST_PARTIAL) {
            // Whatever is struck loses its high partials first.
            const double damping = voice.ring > 0 ? std::exp(-time * std::max(0.0, ratio - 1) / (3 * voice.ring)) : 1;
            sum += level * damping * std::sin(phase * ratio);
        }
    }
    return sum;
}

/// The root mean square of the loudest fifth of a second, discounting the bass that small loudspeakers drop.
double loudness(const Samples& sound) {
    const size_t window = sampleCount(0.2);
    std::vector<double> energy = {0};
    double bass = 0;
    double loudest = 0;
    for (const float sample : sound) {
        bass += (sample - bass) * TURN * 120 / SOUND_RATE;
        energy.push_back(energy.back() + (sample - bass) * (sample - bass));
        loudest = std::max(loudest, energy.back() - energy[energy.size() - std::min(energy.size(), window)]);
    }
    return std::sqrt(loudest / double(window));
}

}  // namespace

size_t sampleCount(double seconds) {
    return size_t(std::lround(seconds * SOUND_RATE));
}

Samples synthesise(std::string_view name, const Note& note) {
    const auto voice = std::ranges::find(VOICES, name, &Voice::name);
    if (voice == std::end(VOICES)) {
        throw std::runtime_error(fmt::format("unknown voice \"{}\"", name));
    }
    const double length = voice->ring > 0 ? RINGS * voice->ring : note.seconds + RELEASE_SECONDS;
    Samples sound(sampleCount(length));
    NoiseBand noise;
    double phase = 0;
    for (size_t i = 0; i < sound.size(); ++i) {
        const double time = double(i) / SOUND_RATE;
        const double hertz = note.fromHertz * std::pow(note.toHertz / note.fromHertz, smoothStep(time / note.seconds)) *
                             (1 + voice->bend * std::exp(-time / BEND_SECONDS)) *
                             (1 + voice->vibrato * std::sin(TURN * voice->vibratoRate * time));
        phase += TURN * hertz / SOUND_RATE;
        const double wave = tone(*voice, phase, hertz, time) + voice->noise * noise.next(hertz, voice->noiseWidth);
        sound[i] = float(wave * envelope(*voice, time, length));
    }
    return sound;
}

void mixInto(Samples& mix, const Samples& sound, double atSeconds, double gain) {
    const size_t start = sampleCount(std::max(0.0, atSeconds));
    mix.resize(std::max(mix.size(), start + sound.size()));
    for (size_t i = 0; i < sound.size(); ++i) {
        mix[start + i] += float(sound[i] * gain);
    }
}

Samples withReverb(Samples sound) {
    constexpr double ECHO_SECONDS[] = {0.0297, 0.0371, 0.0411, 0.0437};
    constexpr float FEEDBACK = 0.62F;
    sound.resize(sound.size() + sampleCount(0.4));
    Samples wet = sound;
    for (const double seconds : ECHO_SECONDS) {
        Samples echoes(sound.size());
        const size_t delay = sampleCount(seconds);
        for (size_t i = delay; i < echoes.size(); ++i) {
            // Each echo is a little duller than the last.
            echoes[i] = std::lerp(echoes[i - 1], sound[i - delay] + FEEDBACK * echoes[i - delay], 0.4F);
        }
        mixInto(wet, echoes, 0, 0.06);
    }
    return wet;
}

Samples mastered(Samples sound) {
    constexpr double LEVEL = 0.11;  // -19 dB: two or three effects can overlap without clipping.
    constexpr double PEAK = 0.8;
    constexpr float INAUDIBLE = 0.002F;
    constexpr double FADE_SECONDS = 0.04;

    const double level = loudness(sound);
    if (level == 0) {
        return {};
    }
    for (float& sample : sound) {
        sample = float(PEAK * std::tanh(sample * LEVEL / level / PEAK));
    }
    while (std::abs(sound.back()) < INAUDIBLE) {
        sound.pop_back();
    }
    for (size_t i = 0; i < std::min(sound.size(), sampleCount(FADE_SECONDS)); ++i) {
        sound[sound.size() - 1 - i] *= float(smoothStep(double(i) / SOUND_RATE / FADE_SECONDS));
    }
    return sound;
}

}  // namespace bake
