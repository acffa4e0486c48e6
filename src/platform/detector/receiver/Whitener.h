#pragma once

#include <deque>

#include "platform/detector/mark/Fft.h"

namespace platform::mark {

/// Samples a second of what the receiver hears.
constexpr int INPUT_RATE = 48'000;

/// Weighs every cell of the sound by how much of the mark it is likely to hold, so that neither the programme's loud
/// moments and tones nor the room's noise in its pauses drown the rest. What comes out is as loud whatever went in.
class Whitener {
public:
    Whitener();

    /// Appends to `output` as much as `samples` complete. Input and output samples correspond one to one.
    void push(std::span<const float> samples, std::vector<float>& output);

private:
    void weigh(Spectrum& spectrum);
    std::vector<float> noiseFloor(const std::vector<float>& outline);

    ShortTimeFft _fft;
    std::vector<float> _input;
    std::vector<float> _overlap;
    std::vector<float> _previousPower;
    std::vector<float> _settledOutline;
    /// The width of the critical band at each bin of the band, against the one at 1 kHz: the mark spreads a band's
    /// allowance over all of its bins, so each holds less of it where the bands are wide.
    std::vector<float> _widths;
    /// The least of `_settledOutline` in each of the last few quarters of a second, newest last.
    std::deque<std::vector<float>> _minima;
    std::size_t _windows = 0;
};

}  // namespace platform::mark
