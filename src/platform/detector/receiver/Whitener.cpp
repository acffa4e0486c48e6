#include "platform/detector/receiver/Whitener.h"

#include <algorithm>

#include "platform/detector/mark/CriticalBands.h"
#include "platform/detector/mark/Mark.h"
#include "platform/detector/receiver/Transforms.h"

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
constexpr float LEAST_WEIGHT = 0.1f;

constexpr std::size_t WINDOWS_PER_MINIMUM = INPUT_RATE / 4 / HOP;
constexpr std::size_t MINIMA = 8;

/// The programme's sound that can hide the mark in the band lies a little beyond it.
constexpr int FIRST_MASKER_BIN = binAt(200, WINDOW, INPUT_RATE);
constexpr int END_MASKER_BIN = binAt(7500, WINDOW, INPUT_RATE);
/// The width of the groups of bins that mask together, in Bark.
constexpr double GROUP_BARK = 0.5;
/// How far on either side a group's tonality is judged, in Bark and at least in bins.
constexpr double TONALITY_REACH_BARK = 0.5;
constexpr int TONALITY_REACH_BINS = 3;
/// The spectral flatness, in dB, at which a group counts as wholly tonal.
constexpr float TONAL_FLATNESS_DB = -40;
/// How far under the spread power of a masker the noise it hides lies, in dB: the masking index of a tone at each
/// Bark, and that of noise.
constexpr float TONE_INDEX_DB = 14.5f;
constexpr float NOISE_INDEX_DB = 5.5f;
/// A cell's mark is never expected to be stronger than this share of what is heard there.
constexpr float MOST_MARK = 1;

/// Far under the rounding noise of any microphone; keeps digital silence from being divided by.
constexpr float NO_POWER = 1e-10f;
constexpr float MAX_SAMPLE = 8;

double barkOf(int bin) {
    return barkAt(static_cast<double>(bin) * INPUT_RATE / WINDOW);
}

/// A full-scale sine's power summed over the bins of a window, which masking levels count as FULL_SCALE_DB.
constexpr float FULL_SCALE_POWER = static_cast<float>(WINDOW) * WINDOW / 8;

/// The bins that mask together.
struct Groups {
    struct Group {
        int first;
        int end;
        /// Over which bins its tonality is judged.
        int flatFirst;
        int flatEnd;
        /// Its critical-band rate, in Bark.
        double middle;
        float toneIndex;
    };
    std::vector<Group> groups;
    /// The group of each bin in the band.
    std::vector<int> groupOf;

    Groups() {
        for (int first = FIRST_MASKER_BIN; first < END_MASKER_BIN;) {
            int end = first + 1;
            while (end < END_MASKER_BIN && barkOf(end) - barkOf(first) < GROUP_BARK) {
                ++end;
            }
            const double middle = barkOf(first) / 2 + barkOf(end - 1) / 2;
            int flatFirst = std::max(first - TONALITY_REACH_BINS, FIRST_MASKER_BIN);
            while (flatFirst > FIRST_MASKER_BIN && middle - barkOf(flatFirst - 1) < TONALITY_REACH_BARK) {
                --flatFirst;
            }
            int flatEnd = std::min(end + TONALITY_REACH_BINS, END_MASKER_BIN);
            while (flatEnd < END_MASKER_BIN && barkOf(flatEnd) - middle < TONALITY_REACH_BARK) {
                ++flatEnd;
            }
            groups.push_back({first, end, flatFirst, flatEnd, middle, static_cast<float>(TONE_INDEX_DB + middle)});
            first = end;
        }
        for (int bin = FIRST_BIN; bin < FIRST_BIN + BINS; ++bin) {
            groupOf.push_back(static_cast<int>(
                std::ranges::find_if(groups, [&](const Group& g) { return bin < g.end; }) - groups.begin()));
        }
    }
};

const Groups& maskingGroups() {
    static const Groups groups;
    return groups;
}

/// How much noise the sound in `spectrum` hides in each bin of the band: each group of bins masks as a tone or as
/// noise, as flat as its spectrum is, and its masking spreads over the groups around it.
std::vector<float> maskedPower(std::span<const Complex> spectrum) {
    const Groups& masking = maskingGroups();
    std::vector<float> power(END_MASKER_BIN + 1);
    std::vector<double> sumOfLogs(END_MASKER_BIN + 1);
    std::vector<double> sum(END_MASKER_BIN + 1);
    for (int bin = FIRST_MASKER_BIN; bin < END_MASKER_BIN; ++bin) {
        power[bin] = std::norm(spectrum[bin]) + NO_POWER;
        sumOfLogs[bin + 1] = sumOfLogs[bin] + std::log(power[bin]);
        sum[bin + 1] = sum[bin] + power[bin];
    }
    const std::size_t size = masking.groups.size();
    std::vector<float> masked(size);
    for (std::size_t from = 0; from < size; ++from) {
        const Groups::Group& group = masking.groups[from];
        const double bins = group.flatEnd - group.flatFirst;
        const double flatness = std::exp((sumOfLogs[group.flatEnd] - sumOfLogs[group.flatFirst]) / bins) /
                                ((sum[group.flatEnd] - sum[group.flatFirst]) / bins);
        const float tonality =
            std::clamp(static_cast<float>(10 * std::log10(flatness)) / TONAL_FLATNESS_DB, 0.0f, 1.0f);
        const float index = std::lerp(NOISE_INDEX_DB, group.toneIndex, tonality);
        const auto energy = static_cast<float>(sum[group.end] - sum[group.first]);
        const float level = FULL_SCALE_DB + 10 * std::log10(energy / FULL_SCALE_POWER);
        for (std::size_t to = 0; to < size; ++to) {
            const auto dz = static_cast<float>(masking.groups[to].middle - group.middle);
            masked[to] += energy * std::pow(10.0f, (spread(dz, level) - index) / 10);
        }
    }
    std::vector<float> byBin(BINS);
    for (int bin = 0; bin < BINS; ++bin) {
        byBin[bin] = masked[masking.groupOf[bin]];
    }
    return byBin;
}

}  // namespace

Whitener::Whitener() : _fft(WINDOW), _overlap(WINDOW), _previousPower(BINS), _settledOutline(BINS) {
    for (int bin = FIRST_BIN; bin < FIRST_BIN + BINS; ++bin) {
        // The width of the critical band around the bin, relative to the one at 1 kHz.
        const double hertz = static_cast<double>(bin) * INPUT_RATE / WINDOW;
        _widths.push_back(static_cast<float>(criticalBandwidth(hertz) / criticalBandwidth(1000)));
    }
}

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
    const std::vector<float> hidden = maskedPower(spectrum);
    const std::span band = std::span(spectrum).subspan(FIRST_BIN, BINS);
    const std::vector<float> power = smoothedPower(band, 1);
    const std::vector<float> outline = smoothedPower(band, OUTLINE_REACH);
    const std::vector<float> floor = noiseFloor(outline);
    for (int bin = 0; bin < BINS; ++bin) {
        const float programme = std::max(1 - FLOOR_MARGIN * floor[bin] / (outline[bin] + NO_POWER), LEAST_WEIGHT);
        const float heard = power[bin] + _previousPower[bin] + NO_POWER;
        // The mark lies just under the programme's masking threshold, so its share of a cell is what the threshold
        // leaves over what is heard there: most in noisy stretches and between harmonics, least on a tone itself.
        // Weighing each whitened cell by the root of that share sums the cells as a matched filter would.
        const float share = std::min(2 * hidden[bin] / (heard * _widths[bin]), MOST_MARK);
        band[bin] *= std::sqrt(programme * share / heard);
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
