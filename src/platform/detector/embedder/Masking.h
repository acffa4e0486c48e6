#pragma once

#include <array>
#include <span>
#include <vector>

#include "platform/detector/mark/CriticalBands.h"
#include "platform/detector/mark/Fft.h"
#include "platform/detector/mark/Mark.h"

namespace platform::mark {

/// Samples in the shortest window over which masking is judged: 21 ms, in lines of 46.9 Hz.
constexpr int MASKING_WINDOW = 256;
constexpr int MASKING_LINES = MASKING_WINDOW / 2 + 1;

/// How much noise a sound hides, by psychoacoustic model 1 of ISO 11172-3: tonal and noise-like maskers found in
/// the spectrum, each spreading its masking over the critical bands around it, over the threshold in quiet. Powers
/// are those of the Hann-windowed transform; a full-scale sine peaks at 96 dB.
class Masking {
public:
    /// Judged over windows of `window` samples.
    explicit Masking(int window = MASKING_WINDOW);

    int window() const { return static_cast<int>(_window.size()); }
    int lines() const { return window() / 2 + 1; }

    /// The power in each line of the window that begins at `start`; it may hang over either end of the signal.
    std::vector<float> power(std::span<const float> signal, std::ptrdiff_t start);

    /// For each line, the power of noise there that the sound of this `power` just masks.
    std::vector<float> threshold(std::span<const float> power) const;

    /// The first line of each critical band, and one past the last.
    const std::vector<int>& bandEdges() const { return _bandEdges; }

private:
    struct Masker {
        int line;
        float level;
        bool tonal;
    };

    std::vector<Masker> maskers(std::vector<float> power) const;

    RealFft _fft;
    std::vector<float> _window;
    float _unit;
    std::vector<float> _bark;
    std::vector<float> _quiet;
    std::vector<int> _bandEdges;
};

}  // namespace platform::mark
