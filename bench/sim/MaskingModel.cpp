#include "sim/MaskingModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>
#include <stdexcept>

#include "platform/detector/mark/Fft.h"

namespace sim {

namespace masking {

namespace {

constexpr double RATE = 48'000;
/// A full-scale sine whose frequency falls on a line reads this on that line.
constexpr double FULL_SCALE_SPL = 96;
/// A line at least this far over the neighbours that its rate calls for is tonal.
constexpr double TONAL_MARGIN = 7;
/// Of two tonal maskers closer than this, in Bark, the weaker goes.
constexpr double TONAL_SPACING = 0.5;
/// The spreading function reaches this far below and above a masker, in Bark.
constexpr double SPREAD_BELOW = 3;
constexpr double SPREAD_ABOVE = 8;
/// Tonal maskers are sought up to line 500 of a frame of 1024.
constexpr double LAST_TONAL_HZ = 500 * RATE / SIZE;

/// The edges of the critical bands, in Hz; the last band ends at half the rate.
constexpr std::array BAND_EDGES_HZ = {0.0,    100.0,  200.0,  300.0,  400.0,  510.0,   630.0,   770.0,  920.0,
                                      1080.0, 1270.0, 1480.0, 1720.0, 2000.0, 2320.0,  2700.0,  3150.0, 3700.0,
                                      4400.0, 5300.0, 6400.0, 7700.0, 9500.0, 12000.0, 15500.0, 20000.0};
/// Bands above this are left out of the ratios: nobody hears them.
constexpr double HIGHEST_HEARD_HZ = 20'000;
/// Quarters of a critical band.
constexpr int QUARTERS = 4;

double fromDb(double level) {
    return std::pow(10.0, level / 10);
}

double toDb(double power) {
    return 10 * std::log10(std::max(power, 1e-30));
}

/// The critical bands up to `hertz`, each cut into `parts` of equal width, as the lines of a transform of `size`.
std::vector<Band> bandsUpTo(double hertz, int size, int parts) {
    const int lines = size / 2 + 1;
    const auto lineAt = [&](double edge) {
        return std::clamp(static_cast<int>(std::ceil(edge * size / RATE)), 1, lines);
    };
    std::vector<Band> bands;
    for (std::size_t b = 0; b + 1 < BAND_EDGES_HZ.size() && BAND_EDGES_HZ[b] < hertz; ++b) {
        const double low = BAND_EDGES_HZ[b];
        const double high = std::min(BAND_EDGES_HZ[b + 1], hertz);
        for (int part = 0; part < parts; ++part) {
            const int first = lineAt(std::lerp(low, high, static_cast<double>(part) / parts));
            const int end = lineAt(std::lerp(low, high, static_cast<double>(part + 1) / parts));
            if (end > first) {
                bands.push_back({first, end});
            }
        }
    }
    if (hertz >= RATE / 2) {
        bands.back().end = lines;
    }
    return bands;
}

/// What every frame of one size shares: the window, and each line's rate and threshold in quiet.
struct Tables {
    int size;
    int lines;
    std::vector<float> window;
    std::vector<double> bark;
    std::vector<double> quiet;
    /// Noise maskers are gathered over the bands up to half the rate, or their quarters; ratios are taken over those
    /// heard.
    std::vector<Band> allBands;
    std::vector<Band> allQuarters;
    std::vector<Band> heardBands;
    std::vector<Band> quarterBands;
    double scale;
    int lastTonalLine;

    explicit Tables(int size)
        : size(size),
          lines(size / 2 + 1),
          window(size),
          bark(lines),
          quiet(lines),
          allBands(bandsUpTo(RATE / 2, size, 1)),
          allQuarters(bandsUpTo(RATE / 2, size, QUARTERS)),
          heardBands(bandsUpTo(HIGHEST_HEARD_HZ, size, 1)),
          quarterBands(bandsUpTo(HIGHEST_HEARD_HZ, size, QUARTERS)),
          // A Hann window takes a line-centred sine's amplitude to a quarter of the size.
          scale(fromDb(FULL_SCALE_SPL) / std::pow(size / 4.0, 2)),
          lastTonalLine(static_cast<int>(LAST_TONAL_HZ * size / RATE)) {
        for (int i = 0; i < size; ++i) {
            window[i] = static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / size));
        }
        for (int k = 0; k < lines; ++k) {
            bark[k] = barkOf(k, size);
            quiet[k] = fromDb(thresholdInQuiet(k, size));
        }
    }
};

const Tables& tables(int size) {
    static const Tables SHORT(SIZE);
    static const Tables LONG(LONG_SIZE);
    if (size != SIZE && size != LONG_SIZE) {
        throw std::invalid_argument("the model takes frames of 1024 or 2048 samples");
    }
    return size == SIZE ? SHORT : LONG;
}

/// How far either side of line `k` a tonal masker must stand clear, in lines.
int tonalReach(int k) {
    return k < 63 ? 2 : k < 127 ? 3 : k < 255 ? 6 : 12;
}

double maskingIndex(const Masker& masker, double bark) {
    return masker.tonal ? -1.525 - 0.275 * bark - 4.5 : -1.525 - 0.175 * bark - 0.5;
}

/// `dz` is the masked line's rate less the masker's, in Bark; `level` is the masker's, in dB.
double spreading(double dz, double level) {
    if (dz < -1) {
        return 17 * (dz + 1) - (0.4 * level + 6);
    }
    if (dz < 0) {
        return (0.4 * level + 6) * dz;
    }
    if (dz < 1) {
        return -17 * dz;
    }
    return -(dz - 1) * (17 - 0.15 * level) - 17;
}

}  // namespace

const std::vector<Band>& heardBands(int size) {
    return tables(size).heardBands;
}

const std::vector<Band>& quarterBands(int size) {
    return tables(size).quarterBands;
}

double barkOf(double k, int size) {
    const double hertz = k * RATE / size;
    return 13 * std::atan(0.00076 * hertz) + 3.5 * std::atan(std::pow(hertz / 7500, 2));
}

double thresholdInQuiet(double k, int size) {
    // Line 0 reads as half a line of a frame of 1024, where the formula still holds.
    const double khz = std::max(k * RATE / size, 0.5 * RATE / SIZE) / 1000;
    return 3.64 * std::pow(khz, -0.8) - 6.5 * std::exp(-0.6 * std::pow(khz - 3.3, 2)) + 1e-3 * std::pow(khz, 4);
}

std::vector<double> powerSpectrum(std::span<const float> sound, std::size_t start, int size) {
    static thread_local platform::mark::RealFft shortFft(SIZE);
    static thread_local platform::mark::RealFft longFft(LONG_SIZE);
    const Tables& t = tables(size);
    std::vector<float> frame(size);
    for (std::size_t i = 0; i < frame.size() && start + i < sound.size(); ++i) {
        frame[i] = sound[start + i] * t.window[i];
    }
    const platform::mark::Spectrum lines = (size == SIZE ? shortFft : longFft).forward(frame);
    std::vector<double> power(t.lines);
    for (int k = 0; k < t.lines; ++k) {
        power[k] = t.scale * std::norm(std::complex<double>(lines[k]));
    }
    return power;
}

std::vector<Masker> maskers(const std::vector<double>& power, NoiseMaskers gathered) {
    const Tables& t = tables(static_cast<int>(power.size() - 1) * 2);
    const int lines = t.lines;
    std::vector<double> level(lines);
    std::ranges::transform(power, level.begin(), toDb);

    std::vector<Masker> tonal;
    std::vector<bool> taken(lines, false);
    for (int k = 3; k <= t.lastTonalLine; ++k) {
        if (level[k] <= level[k - 1] || level[k] < level[k + 1]) {
            continue;
        }
        const int reach = tonalReach(k);
        bool clear = true;
        for (int j = 2; j <= reach && clear; ++j) {
            clear =
                level[k] - level[k - j] >= TONAL_MARGIN && (k + j >= lines || level[k] - level[k + j] >= TONAL_MARGIN);
        }
        if (!clear) {
            continue;
        }
        tonal.push_back({k, toDb(power[k - 1] + power[k] + power[k + 1]), true});
        for (int j = std::max(0, k - reach); j <= std::min(lines - 1, k + reach); ++j) {
            taken[j] = true;
        }
    }
    std::vector<Masker> found;
    for (const Band& band : gathered == NoiseMaskers::BY_QUARTER ? t.allQuarters : t.allBands) {
        double sum = 0;
        double logLines = 0;
        for (int k = band.first; k < band.end; ++k) {
            sum += taken[k] ? 0 : power[k];
            logLines += std::log(k);
        }
        if (sum > 0) {
            const int middle = static_cast<int>(std::lround(std::exp(logLines / (band.end - band.first))));
            found.push_back({std::clamp(middle, band.first, band.end - 1), toDb(sum), false});
        }
    }

    // Maskers that nobody would hear go first, then the weaker of two tonal maskers that stand close together.
    std::erase_if(found, [&](const Masker& m) { return m.level < toDb(t.quiet[m.line]); });
    std::erase_if(tonal, [&](const Masker& m) { return m.level < toDb(t.quiet[m.line]); });
    std::vector<Masker> kept;
    for (const Masker& masker : tonal) {
        if (!kept.empty() && t.bark[masker.line] - t.bark[kept.back().line] < TONAL_SPACING) {
            if (masker.level > kept.back().level) {
                kept.back() = masker;
            }
            continue;
        }
        kept.push_back(masker);
    }
    found.insert(found.end(), kept.begin(), kept.end());
    return found;
}

std::vector<double> globalThreshold(const std::vector<double>& power, NoiseMaskers gathered) {
    const Tables& t = tables(static_cast<int>(power.size() - 1) * 2);
    std::vector<double> threshold = t.quiet;
    for (const Masker& masker : maskers(power, gathered)) {
        const double z = t.bark[masker.line];
        const double base = masker.level + maskingIndex(masker, z);
        const auto first = std::ranges::lower_bound(t.bark, z - SPREAD_BELOW) - t.bark.begin();
        const auto end = std::ranges::lower_bound(t.bark, z + SPREAD_ABOVE) - t.bark.begin();
        for (auto k = std::max<std::ptrdiff_t>(first, 1); k < end; ++k) {
            threshold[k] += fromDb(base + spreading(t.bark[k] - z, masker.level));
        }
    }
    return threshold;
}

}  // namespace masking

namespace {

using namespace masking;

/// Offsets for each size of frame, each the last plus an eighth of the hop, an eighth of `GRID` and `NUDGE`, so that
/// they spread over the hop and over a grid of 256 samples as well, and over any finer grid down to 32 samples: without
/// the nudge every step would be a multiple of 32, and all the offsets would fall at one point of such a grid.
constexpr int OFFSETS = 8;
constexpr int GRID = 256;
constexpr std::size_t NUDGE = 4;
/// Odd, as every offset is then, so that none lies on a grid of an even number of samples.
constexpr std::size_t FIRST_OFFSET = 17;

double levelDbfs(std::span<const float> sound, std::size_t start, int size) {
    const auto frame = sound.subspan(start, size);
    return 10 * std::log10(std::inner_product(frame.begin(), frame.end(), frame.begin(), 0.0) / size + 1e-30);
}

/// The lowest threshold over each band's lines.
std::vector<double> lowestOver(const std::vector<double>& threshold, const std::vector<Band>& bands) {
    std::vector<double> lowest;
    for (const Band& band : bands) {
        lowest.push_back(*std::min_element(&threshold[band.first], &threshold[band.end - 1] + 1));
    }
    return lowest;
}

/// One frame's noise-to-mask ratios over a set of bands, linear.
struct Ratios {
    double worst = 0;
    std::size_t worstBand = 0;
    double sum = 0;
};

Ratios ratiosOver(const std::vector<double>& power, const std::vector<Band>& bands,
                  const std::vector<double>& threshold) {
    Ratios ratios;
    for (std::size_t b = 0; b < bands.size(); ++b) {
        const double ratio = std::reduce(&power[bands[b].first], &power[bands[b].end - 1] + 1) / threshold[b];
        if (ratio > ratios.worst) {
            ratios.worst = ratio;
            ratios.worstBand = b;
        }
        ratios.sum += ratio;
    }
    return ratios;
}

struct Tally {
    std::vector<double> worst;
    std::vector<double> worstQuarter;
    std::vector<std::size_t> worstBand;
    double sum = 0;
    std::size_t cells = 0;
    std::size_t quietOver = 0;

    void add(const Ratios& whole, const Ratios& quarter, bool active) {
        if (!active) {
            quietOver += whole.worst > 1;
            return;
        }
        worst.push_back(toDb(whole.worst));
        worstQuarter.push_back(toDb(quarter.worst));
        worstBand[whole.worstBand] += whole.worst > 1;
        sum += whole.sum;
        cells += worstBand.size();
    }
};

double percentile99(std::vector<double> values) {
    std::ranges::sort(values);
    return values[static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(values.size()))) - 1];
}

Audibility summarise(const Tally& tally, Framing framing) {
    if (tally.worst.empty()) {
        constexpr double NONE = -std::numeric_limits<double>::infinity();
        return {0, NONE, NONE, 0, tally.quietOver, std::vector<double>(tally.worstBand.size()), NONE, NONE, framing};
    }
    const auto over = std::ranges::count_if(tally.worst, [](double ratio) { return ratio > 0; });
    const auto frames = static_cast<double>(tally.worst.size());
    std::vector<double> shares;
    std::ranges::transform(tally.worstBand, std::back_inserter(shares),
                           [&](std::size_t count) { return static_cast<double>(count) / frames; });
    return {static_cast<double>(over) / frames,
            percentile99(tally.worst),
            toDb(tally.sum / static_cast<double>(tally.cells)),
            tally.worst.size(),
            tally.quietOver,
            shares,
            std::ranges::max(tally.worst),
            percentile99(tally.worstQuarter),
            framing};
}

}  // namespace

std::vector<Audibility> audibility(std::span<const float> host, std::span<const std::span<const float>> noises,
                                   Framing framing) {
    if (std::ranges::any_of(noises, [&](std::span<const float> noise) { return noise.size() != host.size(); })) {
        // A noise cut short would read as silence where it is missing.
        throw std::invalid_argument("the noise and the host differ in length");
    }
    const Tables& t = tables(framing.size);
    std::vector<Tally> tallies(noises.size(), Tally{.worstBand = std::vector<std::size_t>(t.heardBands.size())});
    for (std::size_t start = framing.offset; start + t.size <= host.size(); start += t.size / 2) {
        const std::vector<double> hostPower = powerSpectrum(host, start, t.size);
        const std::vector<double> bandThreshold = lowestOver(globalThreshold(hostPower), t.heardBands);
        // Noise gathered per quarter lets the threshold dip in the valleys between a tone's lines.
        const std::vector<double> quarterThreshold =
            lowestOver(globalThreshold(hostPower, NoiseMaskers::BY_QUARTER), t.quarterBands);
        const bool active = levelDbfs(host, start, t.size) >= ACTIVE_DBFS;
        for (std::size_t n = 0; n < noises.size(); ++n) {
            const std::vector<double> power = powerSpectrum(noises[n], start, t.size);
            tallies[n].add(ratiosOver(power, t.heardBands, bandThreshold),
                           ratiosOver(power, t.quarterBands, quarterThreshold), active);
        }
    }
    std::vector<Audibility> results;
    std::ranges::transform(tallies, std::back_inserter(results),
                           [&](const Tally& tally) { return summarise(tally, framing); });
    return results;
}

Audibility audibility(std::span<const float> host, std::span<const float> noise, Framing framing) {
    const std::array noises = {noise};
    return audibility(host, noises, framing).front();
}

const std::vector<Framing>& rulerFramings() {
    static const std::vector<Framing> FRAMINGS = [] {
        std::vector<Framing> framings;
        for (const int size : {SIZE, LONG_SIZE}) {
            const std::size_t hop = size / 2;
            for (std::size_t i = 0; i < OFFSETS; ++i) {
                framings.push_back({size, (FIRST_OFFSET + i * ((hop + GRID) / OFFSETS + NUDGE)) % hop});
            }
        }
        return framings;
    }();
    return FRAMINGS;
}

Audibility worstOf(std::span<const Audibility> judged) {
    if (judged.empty()) {
        throw std::invalid_argument("no judgement to take the worst of");
    }
    Audibility worst = *std::ranges::max_element(judged, {}, &Audibility::p99);
    for (const Audibility& one : judged) {
        worst.overShare = std::max(worst.overShare, one.overShare);
        worst.powerMean = std::max(worst.powerMean, one.powerMean);
        worst.quietFramesOver = std::max(worst.quietFramesOver, one.quietFramesOver);
        worst.worst = std::max(worst.worst, one.worst);
        worst.quarterP99 = std::max(worst.quarterP99, one.quarterP99);
    }
    return worst;
}

std::vector<Audibility> worstOverFramings(std::span<const std::vector<Audibility>> byFraming) {
    if (byFraming.empty()) {
        throw std::invalid_argument("no framing to take the worst of");
    }
    std::vector<Audibility> worst;
    for (std::size_t n = 0; n < byFraming.front().size(); ++n) {
        std::vector<Audibility> judged;
        std::ranges::transform(byFraming, std::back_inserter(judged), [&](const auto& all) { return all.at(n); });
        worst.push_back(worstOf(judged));
    }
    return worst;
}

std::vector<Audibility> audibility(std::span<const float> host, std::span<const std::span<const float>> noises) {
    std::vector<std::vector<Audibility>> byFraming;
    for (const Framing& framing : rulerFramings()) {
        byFraming.push_back(audibility(host, noises, framing));
    }
    return worstOverFramings(byFraming);
}

Audibility audibility(std::span<const float> host, std::span<const float> noise) {
    const std::array noises = {noise};
    return audibility(host, noises).front();
}

}  // namespace sim
