/*
 * Sums four sequences into the mark's signal, frame by frame: a pilot that stays in place, an id
 * shifted by the episode, and two counters shifted opposite ways by the frame number. A sample
 * depends on episode and position alone, so stretches may be made in any order and still join up.
 */
#include "platform/detector/embedder/Carrier.h"

#include <algorithm>
#include <cmath>

#include "platform/detector/mark/Mark.h"

namespace platform::mark {

namespace {

/// One frame of a sequence, at the amplitude of its share of the mark's power.
std::vector<float> waveform(const Spectrum& sequence, float share) {
    std::vector<float> wave = RealFft(FRAME).inverse(sequence);
    // Power goes with the square of amplitude, so a share of 0.25 means a gain of 0.5.
    const float gain = std::sqrt(share);
    std::ranges::for_each(wave, [gain](float& sample) { sample *= gain; });
    return wave;
}

std::int64_t frameOf(std::int64_t position) {
    // Rounds down below zero too: position -1 is in frame -1, where plain division would give 0.
    return position >= 0 ? position / FRAME : (position + 1) / FRAME - 1;
}

}  // namespace

Carrier::Carrier(int episode)
    : _episode(episode), _pilot(waveform(pilotSequence(), PILOT_SHARE)), _id(waveform(idSequence(), ID_SHARE)) {}

void Carrier::fill(std::int64_t start, std::span<float> samples) {
    std::int64_t position = start;
    for (auto sample = samples.begin(); sample != samples.end();) {
        const std::int64_t frame = frameOf(position);
        enterLap(lapOf(frame));
        const std::int64_t shift = frame * SLOT;
        // Stops at the end of the frame or of the samples, whichever is nearer, since lap and
        // shift hold for one frame. In frame 3 the counters are read three slots back and three
        // ahead.
        const auto end = sample + std::min((frame + 1) * FRAME - position, samples.end() - sample);
        for (; sample != end; ++sample, ++position) {
            *sample = _pilot[wrap(position)] + _id[wrap(position - _episode * SLOT)] +
                      _delayed[wrap(position - shift)] + _advanced[wrap(position + shift)];
        }
    }
}

std::vector<float> Carrier::make(std::int64_t start, std::size_t length) {
    std::vector<float> samples(length);
    fill(start, samples);
    return samples;
}

void Carrier::enterLap(int lap) {
    if (lap != _lap) {
        _lap = lap;
        // Two counters at half the share each keep their joint power at COUNTERS_SHARE.
        _delayed = waveform(delayedCounterSequence(_episode, lap), COUNTERS_SHARE / 2);
        _advanced = waveform(advancedCounterSequence(_episode, lap), COUNTERS_SHARE / 2);
    }
}

}  // namespace platform::mark
