#include "platform/detector/signal/Whitener.h"

#include <algorithm>

#include "platform/detector/signal/Mark.h"

namespace platform::mark {

namespace {

constexpr int WINDOW = 2048;
constexpr int HOP = WINDOW / 2;
constexpr int FIRST_BIN = binAt(LOW_HZ, WINDOW, INPUT_RATE);
constexpr int BINS = binAt(HIGH_HZ, WINDOW, INPUT_RATE) - FIRST_BIN;

/// Bins on either side that make up the outline of the spectrum, in which single harmonics no longer show.
constexpr int OUTLINE_REACH = 9;
/// A cell is muted, down to the least weight, when its outline comes within this factor of the noise floor.
constexpr float FLOOR_MARGIN = 3;
constexpr float LEAST_WEIGHT = 0.05f;

constexpr std::size_t WINDOWS_PER_MINIMUM = INPUT_RATE / 4 / HOP;
constexpr std::size_t MINIMA = 8;

/// Far under the rounding noise of any microphone; keeps digital silence from being divided by.
constexpr float NO_POWER = 1e-10f;
constexpr float MAX_SAMPLE = 8;

}  // namespace

Whitener::Whitener() : _fft(WINDOW), _overlap(WINDOW), _previousPower(BINS), _settledOutline(BINS) {}

void Whitener::push(std::span<const float> samples, std::vector<float>& output) {
    for (const float sample : samples) {
        _input.push_back(std::isfinite(sample) ? std::clamp(sample, -MAX_SAMPLE, MAX_SAMPLE) : 0);
    }
    std::ptrdiff_t start = 0;
    for (; start + WINDOW <= std::ssize(_input); start += HOP) {
        Spectrum spectrum = _fft.analyse(_input, start);
        weigh(spectrum);
        _fft.addTo(_overlap, 0, spectrum);
        output.insert(output.end(), _overlap.begin(), _overlap.begin() + HOP);
        std::fill(std::shift_left(_overlap.begin(), _overlap.end(), HOP), _overlap.end(), 0.0f);
    }
    _input.erase(_input.begin(), _input.begin() + start);
}

void Whitener::weigh(Spectrum& spectrum) {
    const std::span band = std::span(spectrum).subspan(FIRST_BIN, BINS);
    const std::vector<float> power = smoothedPower(band, 1);
    const std::vector<float> outline = smoothedPower(band, OUTLINE_REACH);
    const std::vector<float> floor = noiseFloor(outline);
    for (int bin = 0; bin < BINS; ++bin) {
        const float programme = std::max(1 - FLOOR_MARGIN * floor[bin] / (outline[bin] + NO_POWER), LEAST_WEIGHT);
        const float masking = power[bin] + _previousPower[bin] + NO_POWER;
        // The mark follows the outline, so it stands out most in the valleys between harmonics.
        const float valley = std::sqrt(outline[bin] / masking);
        band[bin] *= std::sqrt(programme * valley / masking);
    }
    _previousPower = power;
    keepBand(spectrum, FIRST_BIN, FIRST_BIN + BINS);
}

/// The least that the outline has been, bin by bin, in the last two seconds.
std::vector<float> Whitener::noiseFloor(const std::vector<float>& outline) {
    constexpr float SETTLING = 0.3f;  // About 60 ms.
    for (int bin = 0; bin < BINS; ++bin) {
        _settledOutline[bin] += SETTLING * (outline[bin] - _settledOutline[bin]);
    }
    if (_windows++ % WINDOWS_PER_MINIMUM == 0) {
        _minima.push_back(_settledOutline);
    }
    if (_minima.size() > MINIMA) {
        _minima.pop_front();
    }
    const auto lower = [](std::vector<float>& values, const std::vector<float>& limits) {
        std::ranges::transform(values, limits, values.begin(), [](float a, float b) { return std::min(a, b); });
    };
    lower(_minima.back(), _settledOutline);
    std::vector<float> floor = _settledOutline;
    for (const std::vector<float>& minimum : _minima) {
        lower(floor, minimum);
    }
    return floor;
}

}  // namespace platform::mark
