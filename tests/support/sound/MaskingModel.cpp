#include "support/sound/MaskingModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>
#include <stdexcept>

#include "platform/detector/signal/Fft.h"

namespace sim {

namespace masking {

namespace {

constexpr double RATE = 48'000;
constexpr double HZ_PER_LINE = RATE / SIZE;
/// A full-scale sine whose frequency falls on a line reads this on that line.
constexpr double FULL_SCALE_SPL = 96;
/// A line at least this far over the neighbours that its rate calls for is tonal.
constexpr double TONAL_MARGIN = 7;
/// Of two tonal maskers closer than this, in Bark, the weaker goes.
constexpr double TONAL_SPACING = 0.5;
/// The spreading function reaches this far below and above a masker, in Bark.
constexpr double SPREAD_BELOW = 3;
constexpr double SPREAD_ABOVE = 8;
/// Tonal maskers are sought up to this line.
constexpr int LAST_TONAL_LINE = 500;

/// The edges of the critical bands, in Hz; the last band ends at half the rate.
constexpr std::array BAND_EDGES_HZ = {0.0,    100.0,  200.0,  300.0,  400.0,  510.0,   630.0,   770.0,  920.0,
                                      1080.0, 1270.0, 1480.0, 1720.0, 2000.0, 2320.0,  2700.0,  3150.0, 3700.0,
                                      4400.0, 5300.0, 6400.0, 7700.0, 9500.0, 12000.0, 15500.0, 20000.0};
/// Bands above this are left out of the ratios: nobody hears them.
constexpr double HIGHEST_HEARD_HZ = 20'000;

double fromDb(double level) {
    return std::pow(10.0, level / 10);
}

double toDb(double power) {
    return 10 * std::log10(std::max(power, 1e-30));
}

std::vector<Band> bandsUpTo(double hertz) {
    std::vector<Band> bands;
    for (std::size_t b = 0; b + 1 < BAND_EDGES_HZ.size() && BAND_EDGES_HZ[b] < hertz; ++b) {
        const auto lineAt = [](double edge) { return static_cast<int>(std::ceil(edge / HZ_PER_LINE)); };
        const int first = std::max(1, lineAt(BAND_EDGES_HZ[b]));
        const int end = std::min(LINES, lineAt(std::min(BAND_EDGES_HZ[b + 1], hertz)));
        if (end > first) {
            bands.push_back({first, end});
        }
    }
    if (hertz >= RATE / 2) {
        bands.back().end = LINES;
    }
    return bands;
}

/// What every frame shares: the window, and each line's rate and threshold in quiet.
struct Tables {
    std::vector<float> window;
    std::vector<double> bark;
    std::vector<double> quiet;
    /// Noise maskers are gathered over the bands up to half the rate; ratios are taken over those heard.
    std::vector<Band> allBands;
    std::vector<Band> heardBands;
    double scale;

    Tables()
        : window(SIZE),
          bark(LINES),
          quiet(LINES),
          allBands(bandsUpTo(RATE / 2)),
          heardBands(bandsUpTo(HIGHEST_HEARD_HZ)),
          // A Hann window takes a line-centred sine's amplitude to a quarter of the size.
          scale(fromDb(FULL_SCALE_SPL) / std::pow(SIZE / 4.0, 2)) {
        for (int i = 0; i < SIZE; ++i) {
            window[i] = static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / SIZE));
        }
        for (int k = 0; k < LINES; ++k) {
            bark[k] = barkOf(k);
            quiet[k] = fromDb(thresholdInQuiet(k));
        }
    }
};

const Tables& tables() {
    static const Tables TABLES;
    return TABLES;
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

const std::vector<Band>& heardBands() {
    return tables().heardBands;
}

double barkOf(double k) {
    const double hertz = k * HZ_PER_LINE;
    return 13 * std::atan(0.00076 * hertz) + 3.5 * std::atan(std::pow(hertz / 7500, 2));
}

double thresholdInQuiet(double k) {
    const double khz = std::max(k, 0.5) * HZ_PER_LINE / 1000;
    return 3.64 * std::pow(khz, -0.8) - 6.5 * std::exp(-0.6 * std::pow(khz - 3.3, 2)) + 1e-3 * std::pow(khz, 4);
}

std::vector<double> powerSpectrum(std::span<const float> sound, std::size_t start) {
    static thread_local platform::mark::RealFft fft(SIZE);
    const Tables& t = tables();
    std::vector<float> frame(SIZE);
    for (std::size_t i = 0; i < SIZE && start + i < sound.size(); ++i) {
        frame[i] = sound[start + i] * t.window[i];
    }
    const platform::mark::Spectrum lines = fft.forward(frame);
    std::vector<double> power(LINES);
    for (int k = 0; k < LINES; ++k) {
        power[k] = t.scale * std::norm(std::complex<double>(lines[k]));
    }
    return power;
}

std::vector<Masker> maskers(const std::vector<double>& power) {
    const Tables& t = tables();
    std::vector<double> level(LINES);
    std::ranges::transform(power, level.begin(), toDb);

    std::vector<Masker> tonal;
    std::vector<bool> taken(LINES, false);
    for (int k = 3; k <= LAST_TONAL_LINE; ++k) {
        if (level[k] <= level[k - 1] || level[k] < level[k + 1]) {
            continue;
        }
        const int reach = tonalReach(k);
        bool clear = true;
        for (int j = 2; j <= reach && clear; ++j) {
            clear =
                level[k] - level[k - j] >= TONAL_MARGIN && (k + j >= LINES || level[k] - level[k + j] >= TONAL_MARGIN);
        }
        if (!clear) {
            continue;
        }
        tonal.push_back({k, toDb(power[k - 1] + power[k] + power[k + 1]), true});
        for (int j = std::max(0, k - reach); j <= std::min(LINES - 1, k + reach); ++j) {
            taken[j] = true;
        }
    }

    std::vector<Masker> found;
    for (const Band& band : t.allBands) {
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

std::vector<double> globalThreshold(const std::vector<double>& power) {
    const Tables& t = tables();
    std::vector<double> threshold = t.quiet;
    for (const Masker& masker : maskers(power)) {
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

double levelDbfs(std::span<const float> sound, std::size_t start) {
    const auto frame = sound.subspan(start, SIZE);
    return 10 * std::log10(std::inner_product(frame.begin(), frame.end(), frame.begin(), 0.0) / SIZE + 1e-30);
}

struct Tally {
    std::vector<double> worst;
    std::vector<std::size_t> worstBand = std::vector<std::size_t>(heardBands().size());
    double sum = 0;
    std::size_t cells = 0;
    std::size_t quietOver = 0;
};

Audibility summarise(Tally tally) {
    if (tally.worst.empty()) {
        constexpr double NONE = -std::numeric_limits<double>::infinity();
        return {0, NONE, NONE, 0, tally.quietOver, std::vector<double>(tally.worstBand.size())};
    }
    const auto over = std::ranges::count_if(tally.worst, [](double ratio) { return ratio > 0; });
    const std::size_t frames = tally.worst.size();
    std::ranges::sort(tally.worst);
    const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(frames))) - 1;
    std::vector<double> shares;
    std::ranges::transform(tally.worstBand, std::back_inserter(shares),
                           [&](std::size_t count) { return static_cast<double>(count) / static_cast<double>(frames); });
    return {static_cast<double>(over) / static_cast<double>(frames),
            tally.worst[rank],
            10 * std::log10(tally.sum / static_cast<double>(tally.cells) + 1e-30),
            frames,
            tally.quietOver,
            shares,
            tally.worst.back()};
}

}  // namespace

std::vector<Audibility> audibility(std::span<const float> host, std::span<const std::span<const float>> noises) {
    if (std::ranges::any_of(noises, [&](std::span<const float> noise) { return noise.size() != host.size(); })) {
        // A noise cut short would read as silence where it is missing.
        throw std::invalid_argument("the noise and the host differ in length");
    }
    const Tables& t = tables();
    std::vector<Tally> tallies(noises.size());
    for (std::size_t start = 0; start + SIZE <= host.size(); start += HOP) {
        const std::vector<double> threshold = globalThreshold(powerSpectrum(host, start));
        std::vector<double> bandThreshold;
        for (const Band& band : t.heardBands) {
            bandThreshold.push_back(*std::min_element(&threshold[band.first], &threshold[band.end - 1] + 1));
        }
        const bool active = levelDbfs(host, start) >= ACTIVE_DBFS;
        for (std::size_t n = 0; n < noises.size(); ++n) {
            const std::vector<double> power = powerSpectrum(noises[n], start);
            double worst = 0;
            std::size_t worstBand = 0;
            double sum = 0;
            for (std::size_t b = 0; b < t.heardBands.size(); ++b) {
                const Band& band = t.heardBands[b];
                const double ratio = std::reduce(&power[band.first], &power[band.end - 1] + 1) / bandThreshold[b];
                if (ratio > worst) {
                    worst = ratio;
                    worstBand = b;
                }
                sum += ratio;
            }
            Tally& tally = tallies[n];
            if (active) {
                tally.worst.push_back(10 * std::log10(worst + 1e-30));
                tally.worstBand[worstBand] += worst > 1;
                tally.sum += sum;
                tally.cells += t.heardBands.size();
            } else {
                tally.quietOver += worst > 1;
            }
        }
    }
    std::vector<Audibility> results;
    std::ranges::transform(tallies, std::back_inserter(results), summarise);
    return results;
}

Audibility audibility(std::span<const float> host, std::span<const float> noise) {
    const std::array noises = {noise};
    return audibility(host, noises).front();
}

}  // namespace sim
