#pragma once

#include <cstddef>
#include <limits>
#include <span>
#include <vector>

/// How far a sound added to a programme stands over the programme's masking threshold.
namespace sim {

/// Where the frames fall: `size` samples at 48 kHz, one every `size / 2`, the first beginning at `offset`.
struct Framing {
    int size = 1024;
    std::size_t offset = 0;
};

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
    /// dB: the same as `p99` in bands a quarter of a critical band wide.
    double quarterP99 = -std::numeric_limits<double>::infinity();
    /// The frames judged; of several framings, the one whose `p99` is the worst.
    Framing framing;
};

/// A frame is active when the host's level in it is at least this, in dB of full scale.
constexpr double ACTIVE_DBFS = -60;

/// ISO 11172-3 psychoacoustic model 1 (48 kHz, full-scale sine = 96 dB SPL) on the frames of `framing`, 1024 or 2048
/// samples long. `noise` is what was added to `host`; both are the same length, or std::invalid_argument is thrown.
/// The bands are the critical bands up to 20 kHz; each band's threshold is the lowest of the global threshold over its
/// lines, and its noise the power of all its lines together. For the quarter-band figure the host's threshold is built
/// with its noise maskers gathered per quarter band, so that it dips between the lines of a tone as the ear's does. The
/// threshold is the level of a just-masked tone, and a band of noise is heard as one at its whole power, so that
/// measuring the noise by its mean power per line would let through a noise as loud as the host.
///
/// A frame of 2048 is the same model on twice the lines. The band edges, the threshold in quiet and the critical-band
/// rate are set in hertz and carry over. The tonal neighbourhoods stay in lines, as the standard keeps one table in
/// lines for both its transform sizes, so that in hertz they narrow as the window's main lobe does; their last row
/// reaches on up to the same top frequency.
std::vector<Audibility> audibility(std::span<const float> host, std::span<const std::span<const float>> noises,
                                   Framing framing);
Audibility audibility(std::span<const float> host, std::span<const float> noise, Framing framing);

/// The frames that a listener's ear might fall on: both sizes, each at eight offsets spread evenly over its hop and
/// over a grid of 256 samples, on which an embedder might judge. Every offset is odd, so that none lies on a grid of an
/// even number of samples.
const std::vector<Framing>& rulerFramings();

/// The worst over several framings of one noise: the worst of each figure, and the framing, frame count and bands of
/// the framing whose `p99` is the worst.
Audibility worstOf(std::span<const Audibility> judged);

/// For each noise, the worst over framings of its judgements; `byFraming` holds each framing's judgement of every
/// noise.
std::vector<Audibility> worstOverFramings(std::span<const std::vector<Audibility>> byFraming);

/// The worst over `rulerFramings()` of each noise, with the host's threshold worked out once for each framing.
std::vector<Audibility> audibility(std::span<const float> host, std::span<const std::span<const float>> noises);
Audibility audibility(std::span<const float> host, std::span<const float> noise);

/// The model's parts, for its tests: levels in dB SPL on the lines of a transform of `size` at 48 kHz.
namespace masking {

constexpr int SIZE = 1024;
constexpr int HOP = SIZE / 2;
constexpr int LINES = SIZE / 2 + 1;
/// The longer frame, whose lines are half as far apart.
constexpr int LONG_SIZE = 2048;

/// Critical-band rate, in Bark, of line `k`.
double barkOf(double k, int size = SIZE);
/// Terhardt's threshold in quiet at line `k`.
double thresholdInQuiet(double k, int size = SIZE);
/// The power of each line of the Hann-windowed frame that begins at `start`, linear, so that 10 log10 of it is its
/// level in dB SPL. A sine reads the same on its line at either size, and a noise band the same summed over its lines.
std::vector<double> powerSpectrum(std::span<const float> sound, std::size_t start, int size = SIZE);

struct Masker {
    int line;
    double level;
    bool tonal;
};

/// Bands over which ratios are taken, as lines [first, end), from line 1 up to 20 kHz.
struct Band {
    int first;
    int end;
};
/// The critical bands.
const std::vector<Band>& heardBands(int size = SIZE);
/// Each critical band cut into four of equal width in hertz; a quarter that holds no line is left out.
const std::vector<Band>& quarterBands(int size = SIZE);

/// Where the power of the lines that no tonal masker takes is gathered into one noise masker.
enum class NoiseMaskers { BY_BAND, BY_QUARTER };

/// The maskers that survive decimation; the transform's size is that of `power`.
std::vector<Masker> maskers(const std::vector<double>& power, NoiseMaskers gathered = NoiseMaskers::BY_BAND);
/// The global masking threshold on each line, linear (the same scale as `powerSpectrum`).
std::vector<double> globalThreshold(const std::vector<double>& power, NoiseMaskers gathered = NoiseMaskers::BY_BAND);

}  // namespace masking

}  // namespace sim
