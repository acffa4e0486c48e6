/*
 * Makes and measures sounds, from single notes and noise up to whole tunes, and puts the mark into
 * them. Whatever is random comes from the caller's dice, so the order of draws is part of the
 * result: one more draw changes everything made after it. Levels are mean powers, which `addAt`
 * uses to mix one sound into another. For the mark, `marked` adds what `markOf` gives, which in
 * turn takes the programme to the mark's rate, runs `makeMark` and comes back.
 */
#include "sim/Signals.h"

#include <algorithm>
#include <array>
#include <numbers>
#include <numeric>

#include "platform/detector/embedder/Embedder.h"
#include "platform/detector/mark/Fft.h"
#include "platform/detector/mark/Mark.h"
#include "platform/media/Resampler.h"

namespace sim {

namespace {

struct Instrument {
    int harmonics;
    /// Harmonic n has the amplitude 1 / n^dullness.
    double dullness;
    /// Per second.
    double decay;
};

// Adds to what `out` holds, so notes can overlap. Semitone 0 is 110 Hz and 12 is 220 Hz. Harmonics
// stop short of a third of the sample rate, well clear of the half at which they would fold back.
void playNote(std::span<float> out, int semitone, const Instrument& instrument, double level) {
    const double hertz = 110 * std::exp2(semitone / 12.0);
    constexpr double EDGE = INPUT_RATE / 200.0;
    for (int n = 1; n <= instrument.harmonics && n * hertz < INPUT_RATE / 3.0; ++n) {
        const auto step =
            std::polar(std::exp(-instrument.decay / INPUT_RATE), 2 * std::numbers::pi * n * hertz / INPUT_RATE);
        // Each harmonic is a complex number turned and shrunk a little at every sample, which
        // saves a sine and an exponential each time. It starts on the real axis, so the imaginary
        // part that is heard starts from zero.
        std::complex<double> phasor = level / std::pow(n, instrument.dullness);
        for (std::size_t i = 0; i < out.size(); ++i, phasor *= step) {
            // Ramps of 5 ms at both ends keep the note from clicking.
            out[i] += static_cast<float>(phasor.imag() * std::min({1.0, i / EDGE, (out.size() - i) / EDGE}));
        }
    }
}

void playDrum(std::span<float> out, double decay, double level, Dice& dice) {
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] += static_cast<float>(level * std::exp(-decay * i / INPUT_RATE) * between(dice, -1, 1));
    }
}

// One phrase of 32 beats, 6.4 to 11.2 seconds long, with its own instruments, key, tempo and
// perhaps drums.
Sound phrase(Dice& dice) {
    constexpr std::array SCALE = {0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19};
    constexpr std::size_t BEATS = 32;
    const auto instrument = [&] {
        return Instrument{static_cast<int>(between(dice, 4, 16)), between(dice, 0.8, 2), between(dice, 0.5, 6)};
    };
    const Instrument lead = instrument();
    const Instrument chords = instrument();
    const bool drums = dice() % 2 == 0;
    const int key = static_cast<int>(dice() % 7);
    const std::size_t beat = samplesIn(between(dice, 0.2, 0.35));

    Sound sound(BEATS * beat);
    for (std::size_t i = 0; i < BEATS; ++i) {
        const auto from = std::span(sound).subspan(i * beat);
        // In key 0 the tune starts from 440 Hz, the chords from 220 Hz and the bass from 55 Hz.
        playNote(from.first(beat), key + 24 + SCALE[dice() % SCALE.size()], lead, 0.1);
        if (i % 4 == 0) {
            // At most 5, so that the top of the chord, root + 4, stays inside SCALE. Chords last
            // four beats, and the last starts on beat 28 of 32, so they fit too.
            const std::size_t root = dice() % 6;
            playNote(from.first(4 * beat), key - 12 + SCALE[root], chords, 0.12);
            for (const std::size_t step : {0, 2, 4}) {
                playNote(from.first(4 * beat), key + 12 + SCALE[root + step], chords, 0.05);
            }
        }
        if (drums) {
            // The third beat of each four is louder and longer: it falls to 1/e in 40 ms, the
            // others in 12.5 ms.
            playDrum(from.first(beat), i % 4 == 2 ? 25 : 80, i % 4 == 2 ? 0.15 : 0.05, dice);
        }
    }
    return sound;
}

}  // namespace

double between(Dice& dice, double low, double high) {
    // Dividing by one more than the largest draw keeps the fraction under 1.
    return std::lerp(low, high, dice() / (Dice::max() + 1.0));
}

std::size_t samplesIn(double seconds) {
    return std::llround(seconds * INPUT_RATE);
}

double secondsOf(const Sound& sound) {
    return static_cast<double>(sound.size()) / INPUT_RATE;
}

// The mean square. The sound must not be empty, since that would divide zero by zero.
double power(std::span<const float> sound) {
    return std::inner_product(sound.begin(), sound.end(), sound.begin(), 0.0) / static_cast<double>(sound.size());
}

double decibels(double powerRatio) {
    return 10 * std::log10(powerRatio);
}

// The stretch must lie wholly inside the sound; `medley` checks the length first.
Sound excerpt(const Sound& sound, double from, double seconds) {
    const auto part = std::span(sound).subspan(samplesIn(from), samplesIn(seconds));
    return {part.begin(), part.end()};
}

void append(Sound& sound, const Sound& more) {
    sound.insert(sound.end(), more.begin(), more.end());
}

// With a reference of 0.04, a power of 0.01 in `other` and a level of -20, the gain is 2 * 0.1 =
// 0.2, which leaves `other` at 0.0004, 20 dB under the reference. The power is that of all of
// `other`, even if only its beginning fits. `other` must not be silent.
void addAt(Sound& sound, const Sound& other, double reference, double level) {
    const auto gain = static_cast<float>(std::sqrt(reference / power(other)) * std::pow(10, level / 20));
    for (std::size_t i = 0; i < std::min(sound.size(), other.size()); ++i) {
        sound[i] += gain * other[i];
    }
}

Sound noise(double seconds, double brightness, Dice& dice) {
    Sound sound(samplesIn(seconds));
    double value = 0;
    for (float& sample : sound) {
        // Moves a share of the way to a fresh random value: at brightness 1 it lands on it, and
        // near 0 it trails slowly behind.
        value += brightness * (between(dice, -0.3, 0.3) - value);
        sample = static_cast<float>(value);
    }
    return sound;
}

Sound noiseBetween(double low, double high, std::size_t length, Dice& dice) {
    // An odd length is rounded up for the transform, and the extra sample is cut off at the end.
    Sound white = noise(static_cast<double>(length + length % 2) / INPUT_RATE, 1, dice);
    platform::mark::RealFft fft(static_cast<int>(white.size()));
    platform::mark::Spectrum bins = fft.forward(white);
    for (std::size_t bin = 0; bin < bins.size(); ++bin) {
        const double hertz = static_cast<double>(bin) * INPUT_RATE / static_cast<double>(white.size());
        bins[bin] *= hertz >= low && hertz < high ? 1.0f : 0.0f;
    }
    white = fft.inverse(bins);
    white.resize(length);
    return white;
}

void bandPass(Sound& sound, double low, double high) {
    // The share of the distance to its input that a one-pole filter covers in one sample, for a
    // corner at `hertz`.
    const auto share = [](double hertz) { return 1 - std::exp(-2 * std::numbers::pi * hertz / INPUT_RATE); };
    const double lowShare = share(low);
    const double highShare = share(high);
    // A pass tracks the bass, subtracts it and smooths the rest, for 6 dB an octave on each side.
    // The second pass makes it 12.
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

// Overlap-add: each block's result runs on into the next block's place, where the two are summed.
Sound convolve(const Sound& sound, Sound response) {
    constexpr int SIZE = 1 << 17;
    // Taken before the response is padded. A block of `step` samples and its tail fit in SIZE
    // together, so nothing wraps round to the start: a response of 30,000 leaves steps of 101,072.
    // The response must be shorter than SIZE, or the loop could not advance properly.
    const std::size_t step = SIZE - response.size();
    platform::mark::RealFft fft(SIZE);
    response.resize(SIZE);
    const platform::mark::Spectrum filter = fft.forward(response);
    // Room for the last block's full SIZE, cut back to the sound's length at the end.
    Sound result(sound.size() + SIZE);
    for (std::size_t start = 0; start < sound.size(); start += step) {
        Sound block(SIZE);
        std::copy_n(&sound[start], std::min(step, sound.size() - start), block.begin());
        platform::mark::Spectrum spectrum = fft.forward(block);
        std::ranges::transform(spectrum, filter, spectrum.begin(), std::multiplies());
        block = fft.inverse(spectrum);
        for (std::size_t i = 0; i < SIZE; ++i) {
            // The inverse transform leaves a factor of SIZE, which is divided out here.
            result[start + i] += block[i] / SIZE;
        }
    }
    result.resize(sound.size());
    return result;
}

Sound withEcho(Sound sound, std::size_t delay, float gain) {
    // Backwards, so that `sound[i - delay]` is still without echo. With a delay of 1 and a gain of
    // 0.5, 1 0 0 becomes 1 0.5 0; forwards, the echo would echo again and give 1 0.5 0.25.
    for (std::size_t i = sound.size(); i-- > delay;) {
        sound[i] += gain * sound[i - delay];
    }
    return sound;
}

Sound harmonics(double hertz, int count, double amplitude, double seconds) {
    Sound sound(samplesIn(seconds));
    for (int n = 1; n <= count; ++n) {
        for (std::size_t i = 0; i < sound.size(); ++i) {
            sound[i] += static_cast<float>(amplitude / n * std::sin(2 * std::numbers::pi * n * hertz * i / INPUT_RATE));
        }
    }
    return sound;
}

Sound music(double seconds, Dice& dice) {
    Sound sound;
    while (sound.size() < samplesIn(seconds)) {
        append(sound, phrase(dice));
    }
    sound.resize(samplesIn(seconds));
    return sound;
}

std::vector<float> makeMark(std::span<const float> host, int episode, double strengthDb, std::int64_t start) {
    platform::mark::Embedder embedder(episode, strengthDb, start);
    // The embedder hands back part of the mark here and the remainder from `finish`; the whole
    // needs both, in this order.
    std::vector<float> mark = embedder.push(host);
    const std::vector<float> rest = embedder.finish();
    mark.insert(mark.end(), rest.begin(), rest.end());
    return mark;
}

Sound markOf(const Sound& programme, int episode, double strengthDb, double startSeconds) {
    using namespace platform;
    const auto start = std::llround(startSeconds * mark::RATE);
    Sound sound = resample(makeMark(resample(programme, INPUT_RATE, mark::RATE), episode, strengthDb, start),
                           mark::RATE, INPUT_RATE);
    // Resampling there and back may change the length a little, and `marked` relies on one sample
    // of mark for each of the programme.
    sound.resize(programme.size());
    return sound;
}

Sound marked(const Sound& programme, int episode, double strengthDb, double startSeconds) {
    Sound sound = markOf(programme, episode, strengthDb, startSeconds);
    std::ranges::transform(sound, programme, sound.begin(), std::plus());
    return sound;
}

std::vector<float> whitened(const Sound& sound) {
    platform::mark::Whitener whitener;
    std::vector<float> output;
    whitener.push(sound, output);
    return output;
}

}  // namespace sim
