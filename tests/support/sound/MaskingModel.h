#pragma once

#include <cstddef>
#include <limits>
#include <span>
#include <vector>

/// How far a sound added to a programme stands over the programme's masking threshold.
namespace sim {

struct Audibility {
    /// Share of active frames in which any band's noise-to-mask ratio is over 0 dB.
    double overShare;
    /// dB: 99th percentile, over active frames, of the worst band's noise-to-mask ratio.
    double p99;
    /// dB: the linear noise-to-mask ratio averaged over active frames and bands.
    double powerMean;
    std::size_t activeFrames;
    /// Frames left out as inactive in which the noise still stands over the threshold somewhere.
    std::size_t quietFramesOver = 0;
    /// For each band of `masking::heardBands()`, the share of active frames in which it is over and the worst.
    std::vector<double> worstBandShare;
    /// dB: the worst band's noise-to-mask ratio in the worst active frame.
    double worst = -std::numeric_limits<double>::infinity();
};

/// A frame is active when the host's level in it is at least this, in dB of full scale.
constexpr double ACTIVE_DBFS = -60;

/// ISO 11172-3 psychoacoustic model 1 (1024-sample frames, hop 512, 48 kHz, full-scale sine = 96 dB SPL).
/// `noise` is what was added to `host`; both are the same length, or std::invalid_argument is thrown. The bands are the
/// critical bands up to 20 kHz; each band's threshold is the lowest of the global threshold over its lines, and its
/// noise the power of all its lines together. The threshold is the level of a just-masked tone, and a band of noise is
/// heard as one at its whole power, so that measuring the noise by its mean power per line would let through a noise as
/// loud as the host.
Audibility audibility(std::span<const float> host, std::span<const float> noise);

/// The same for several noises over one host, whose threshold is worked out once.
std::vector<Audibility> audibility(std::span<const float> host, std::span<const std::span<const float>> noises);

/// The model's parts, for its tests: levels in dB SPL on the lines of a 1024-point transform at 48 kHz.
namespace masking {

constexpr int SIZE = 1024;
constexpr int HOP = SIZE / 2;
constexpr int LINES = SIZE / 2 + 1;

/// Critical-band rate, in Bark, of line `k`.
double barkOf(double k);
/// Terhardt's threshold in quiet at line `k`.
double thresholdInQuiet(double k);
/// The power of each line of the Hann-windowed frame that begins at `start`, linear, so that 10 log10 of it is its
/// level in dB SPL.
std::vector<double> powerSpectrum(std::span<const float> sound, std::size_t start);

struct Masker {
    int line;
    double level;
    bool tonal;
};

/// The critical bands over which ratios are taken, as lines [first, end), from line 1 up to 20 kHz.
struct Band {
    int first;
    int end;
};
const std::vector<Band>& heardBands();

/// The maskers that survive decimation.
std::vector<Masker> maskers(const std::vector<double>& power);
/// The global masking threshold on each line, linear (the same scale as `powerSpectrum`).
std::vector<double> globalThreshold(const std::vector<double>& power);

}  // namespace masking

}  // namespace sim
