#include "platform/detector/embedder/Masking.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::mark {

namespace {

/// How far a tone stands over the lines around it.
constexpr float TONAL_PROMINENCE_DB = 7;
/// Under each of these lines, how many lines on either side a tone must stand over; above the last, twice its reach.
/// The table stays in lines for every window, so that in hertz it narrows as a longer window's main lobe does.
constexpr std::array TONAL_REACHES = {std::pair(63, 2), std::pair(127, 3), std::pair(255, 6)};
/// Of two tones closer than this, in Bark, the weaker is masked by the stronger.
constexpr float TONAL_CROWDING = 0.5f;
/// The threshold in quiet is taken this much lower than the usual curve, since a listener may turn the sound up.
constexpr float QUIET_OFFSET_DB = -12;
/// The spreading function reaches this far below and above a masker, in Bark.
constexpr float SPREAD_BELOW = -3;
constexpr float SPREAD_ABOVE = 8;

float quietAt(double hertz) {
    const double khz = std::max(hertz, 20.0) / 1000;
    return static_cast<float>(3.64 * std::pow(khz, -0.8) - 6.5 * std::exp(-0.6 * std::pow(khz - 3.3, 2)) +
                              1e-3 * std::pow(khz, 4) + QUIET_OFFSET_DB);
}

float decibels(float power) {
    return 10 * std::log10(power + 1e-30f);
}

float powerOf(float decibels) {
    return std::exp(decibels * (std::numbers::ln10_v<float> / 10));
}

int tonalReach(int line) {
    for (const auto& [below, reach] : TONAL_REACHES) {
        if (line < below) {
            return reach;
        }
    }
    return 2 * TONAL_REACHES.back().second;
}

}  // namespace

Masking::Masking(int window) : _fft(window), _window(window), _bark(lines()), _quiet(lines()) {
    for (int i = 0; i < window; ++i) {
        _window[i] = static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / window));
    }
    _unit = std::pow(static_cast<float>(window) / 4, 2.0f) / powerOf(FULL_SCALE_DB);
    for (int line = 0; line < lines(); ++line) {
        const double hertz = static_cast<double>(line) * RATE / window;
        _bark[line] = static_cast<float>(barkAt(hertz));
        _quiet[line] = quietAt(hertz);
    }
    for (const int hertz : CRITICAL_EDGES_HZ) {
        _bandEdges.push_back(binAt(hertz, window));
    }
    _bandEdges.back() = lines();
}

std::vector<float> Masking::power(std::span<const float> signal, std::ptrdiff_t start) {
    std::vector<float> windowed(_window.size());
    const std::ptrdiff_t end = std::min(std::ssize(_window), std::ssize(signal) - start);
    for (std::ptrdiff_t i = std::max<std::ptrdiff_t>(-start, 0); i < end; ++i) {
        windowed[i] = signal[start + i] * _window[i];
    }
    const Spectrum spectrum = _fft.forward(windowed);
    std::vector<float> power(spectrum.size());
    std::ranges::transform(spectrum, power.begin(), [](Complex bin) { return std::norm(bin); });
    return power;
}

std::vector<Masking::Masker> Masking::maskers(std::vector<float> power) const {
    std::vector<float> level(power.size());
    std::ranges::transform(power, level.begin(), [this](float p) { return decibels(p / _unit); });
    std::vector<Masker> tones;
    for (int line = 2; line + 1 < lines(); ++line) {
        const int reach = tonalReach(line);
        if (line + reach >= lines() || level[line] <= level[line - 1] || level[line] < level[line + 1]) {
            continue;
        }
        bool tonal = true;
        for (int j = 2; j <= reach && tonal; ++j) {
            tonal = line - j < 0 || level[line] - level[line - j] >= TONAL_PROMINENCE_DB;
            tonal = tonal && level[line] - level[line + j] >= TONAL_PROMINENCE_DB;
        }
        if (!tonal) {
            continue;
        }
        tones.push_back({line, decibels((power[line - 1] + power[line] + power[line + 1]) / _unit), true});
        std::fill(power.begin() + std::max(line - reach, 0), power.begin() + line + reach + 1, 0.0f);
    }

    std::vector<Masker> all;
    for (std::size_t i = 0; i < tones.size(); ++i) {
        const Masker& tone = tones[i];
        const auto crowds = [&](std::size_t other) {
            return other < tones.size() && std::abs(_bark[tones[other].line] - _bark[tone.line]) < TONAL_CROWDING &&
                   tones[other].level > tone.level;
        };
        if (tone.level >= _quiet[tone.line] && !crowds(i - 1) && !crowds(i + 1)) {
            all.push_back(tone);
        }
    }
    for (std::size_t band = 0; band + 1 < _bandEdges.size(); ++band) {
        const int first = _bandEdges[band];
        const int end = _bandEdges[band + 1];
        if (first >= end) {
            continue;
        }
        double sum = 0;
        for (int line = first; line < end; ++line) {
            sum += power[line];
        }
        const double low = std::max(static_cast<double>(first), 0.5);
        const int middle = std::clamp(static_cast<int>(std::sqrt(low * (end - 1)) + 0.5), first, end - 1);
        const float noise = decibels(static_cast<float>(sum) / _unit);
        if (noise >= _quiet[middle]) {
            all.push_back({middle, noise, false});
        }
    }
    return all;
}

std::vector<float> Masking::threshold(std::span<const float> power) const {
    std::vector<float> sum(lines());
    std::ranges::transform(_quiet, sum.begin(), powerOf);
    for (const Masker& masker : maskers({power.begin(), power.end()})) {
        const float z = _bark[masker.line];
        const float index = masker.tonal ? -1.525f - 0.275f * z - 4.5f : -1.525f - 0.175f * z - 0.5f;
        // The rate rises with the line, so the lines that the masker reaches lie together.
        const auto first = std::ranges::lower_bound(_bark, z + SPREAD_BELOW) - _bark.begin();
        const auto end = std::ranges::lower_bound(_bark, z + SPREAD_ABOVE) - _bark.begin();
        for (auto line = first; line < end; ++line) {
            sum[line] += powerOf(masker.level + index + spread(_bark[line] - z, masker.level));
        }
    }
    std::ranges::for_each(sum, [this](float& p) { p *= _unit; });
    return sum;
}

}  // namespace platform::mark
