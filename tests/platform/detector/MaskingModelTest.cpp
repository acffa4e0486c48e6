#include "sim/MaskingModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

#include "sim/Signals.h"

namespace {

using namespace sim;

constexpr double SECONDS = 2;

Sound sine(double hertz, double amplitude) {
    return harmonics(hertz, 1, amplitude, SECONDS);
}

/// A steady note of 1 kHz with harmonics up to 5 kHz, falling as 1/n, so that its valleys are some 2 Bark wide.
Sound harmonicTone() {
    return harmonics(1000, 5, 1, SECONDS);
}

/// `sound` scaled to `dbfs`, or to `db` against `reference`.
Sound at(Sound sound, double db, double reference = 1) {
    const double gain = std::sqrt(reference / power(sound) * std::pow(10, db / 10));
    std::ranges::for_each(sound, [&](float& sample) { sample *= static_cast<float>(gain); });
    return sound;
}

// A sine and a band of noise read alike at either size of frame, so that their ratios compare.
TEST(MaskingModelTest, ReadsAFullScaleSineAtNinetySixDecibelsAndANoiseBandAlikeAtEitherSize) {
    Dice dice(5);
    const Sound band = noiseBetween(2000, 3000, samplesIn(SECONDS), dice);
    std::vector<double> bandLevels;
    for (const int size : {masking::SIZE, masking::LONG_SIZE}) {
        const int line = 100 * size / masking::SIZE;
        const std::vector<double> power = masking::powerSpectrum(sine(line * double{INPUT_RATE} / size, 1), 0, size);
        EXPECT_NEAR(decibels(power[line]), 96, 0.01) << size;
        EXPECT_NEAR(decibels(power[line - 1]), 96 - 6.02, 0.01) << size;
        EXPECT_LT(decibels(power[line + 3]), 0) << size;
        double sum = 0;
        for (std::size_t start = 0; start + size <= band.size(); start += size) {
            const std::vector<double> lines = masking::powerSpectrum(band, start, size);
            sum += std::reduce(lines.begin(), lines.end()) * size;
        }
        bandLevels.push_back(decibels(sum));
    }
    EXPECT_NEAR(bandLevels[0], bandLevels[1], 0.3);
}

TEST(MaskingModelTest, FollowsTheThresholdInQuietWhereNothingMasks) {
    const std::vector<double> threshold = masking::globalThreshold(std::vector<double>(masking::LINES, 0));
    for (const int line : {2, 21, 70, 200, 400}) {
        EXPECT_NEAR(decibels(threshold[line]), masking::thresholdInQuiet(line), 1e-9) << line;
    }
    // Near 3.3 kHz the ear is keenest, under 0 dB; at the bottom and top it is deaf.
    EXPECT_LT(masking::thresholdInQuiet(70), 0);
    EXPECT_GT(masking::thresholdInQuiet(1), 30);
    EXPECT_GT(masking::thresholdInQuiet(400), 50);
}

// A frame of 2048 finds the same masker and threshold on twice the lines.
TEST(MaskingModelTest, FindsATonesMaskerAndSpreadsItMoreUpwardsThanDown) {
    for (const int size : {masking::SIZE, masking::LONG_SIZE}) {
        const int scale = size / masking::SIZE;
        const std::vector<double> power = masking::powerSpectrum(sine(1000, 0.1), 0, size);
        const std::vector<masking::Masker> maskers = masking::maskers(power);
        const auto tonal = std::ranges::count_if(maskers, [](const masking::Masker& m) { return m.tonal; });
        EXPECT_EQ(tonal, 1) << size;
        const std::vector<double> threshold = masking::globalThreshold(power);
        // 1 kHz is line 21.3 of 1024; a Bark is some 3 of those lines here, 10 to 15 further up.
        const double peak = decibels(threshold[21 * scale]);
        EXPECT_GT(peak, 60) << size;
        EXPECT_LT(peak, 76 - 6) << size;
        EXPECT_GT(decibels(threshold[30 * scale]), decibels(threshold[14 * scale])) << size;
        // Three Bark up (line 34), a louder tone masks more than in proportion.
        const std::vector<double> louder = masking::globalThreshold(masking::powerSpectrum(sine(1000, 1), 0, size));
        EXPECT_GT(decibels(louder[34 * scale]) - decibels(threshold[34 * scale]), 20 + 5) << size;
    }
}

TEST(MaskingModelTest, RefusesANoiseOfAnotherLength) {
    const Sound host = sine(1000, 0.1);
    for (const std::size_t length : {host.size() - 1, host.size() + 1}) {
        EXPECT_THROW(audibility(host, Sound(length)), std::invalid_argument) << length;
    }
}

struct Case {
    const char* name;
    enum Host { WHITE, SINE, TONE, SILENCE } host;
    double low;
    double high;
    /// Against the host's power; a silent host takes it against full scale.
    double noiseDb;
    bool audible;
};

class MaskingModelCaseTest : public testing::TestWithParam<Case> {};

TEST_P(MaskingModelCaseTest, TellsAudibleNoiseFromMasked) {
    const Case& c = GetParam();
    Dice dice(7);
    const Sound host = c.host == Case::WHITE  ? at(noise(SECONDS, 1, dice), -24)
                       : c.host == Case::SINE ? at(sine(1000, 1), -24)
                       : c.host == Case::TONE ? at(harmonicTone(), -24)
                                              : Sound(samplesIn(SECONDS));
    const Sound added =
        at(noiseBetween(c.low, c.high, samplesIn(SECONDS), dice), c.noiseDb, c.host == Case::SILENCE ? 1 : power(host));
    const Audibility result = audibility(host, added);
    if (c.host == Case::SILENCE) {
        EXPECT_EQ(result.activeFrames, 0);
        EXPECT_EQ(result.quietFramesOver > 0, c.audible);
        return;
    }
    // Every frame is active, of the framing that came out worst.
    const int size = result.framing.size;
    EXPECT_EQ(result.activeFrames, (samplesIn(SECONDS) - result.framing.offset - size) / (size / 2) + 1);
    if (c.audible) {
        EXPECT_GT(result.overShare, 0.95);
        EXPECT_GT(result.p99, 3);
        // Where it is heard lies within the noise's own range.
        const auto busiest = std::ranges::max_element(result.worstBandShare) - result.worstBandShare.begin();
        const masking::Band& band = masking::heardBands(size)[busiest];
        EXPECT_GT(band.end * INPUT_RATE / size, c.low / 2);
        EXPECT_LT(band.first * INPUT_RATE / size, c.high);
    } else {
        EXPECT_LT(result.overShare, 0.05);
        EXPECT_LT(result.p99, -3);
    }
    EXPECT_LE(result.powerMean, result.p99);
    EXPECT_LE(result.p99, result.worst);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, MaskingModelCaseTest,
    testing::Values(Case{"far_under_white_noise", Case::WHITE, 50, 20000, -40, false},
                    Case{"as_loud_as_white_noise", Case::WHITE, 50, 20000, 0, true},
                    // A measure that keeps noise at a ratio to the host's power calls these two alike.
                    Case{"heard_at_its_whole_power_under_white_noise", Case::WHITE, 2000, 5000, -20, true},
                    Case{"beside_a_pure_tone", Case::SINE, 2000, 5000, -40, true},
                    Case{"the_same_under_white_noise", Case::WHITE, 2000, 5000, -40, false},
                    Case{"in_a_harmonic_tones_valleys", Case::TONE, 2000, 5000, -15, true},
                    Case{"far_under_a_harmonic_tone", Case::TONE, 2000, 5000, -45, false},
                    Case{"in_silence_over_the_threshold_in_quiet", Case::SILENCE, 2000, 5000, -80, true},
                    Case{"in_silence_under_it", Case::SILENCE, 2000, 5000, -120, false}),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace

namespace {

// Loud bursts over a faint floor, each with a short noise just ahead of it. A frame that holds the noise and the
// burst's first half masks the noise; a frame that ends as the burst begins holds the noise alone. The bursts start
// where no frame of an aligned ruler ends.
TEST(MaskingModelTest, HearsANoiseThatOnlyFramesOffTheGridHoldAlone) {
    constexpr std::size_t PERIOD = 4096;
    constexpr std::size_t BURST = 2048;
    constexpr std::size_t AHEAD = 256;
    constexpr std::size_t ONSET = 1280;  // halfway between two ends of aligned frames of 1024
    Dice dice(3);
    Sound host = at(noise(SECONDS, 1, dice), -55);
    const Sound loud = at(noise(SECONDS, 1, dice), -5);
    Sound added(host.size());
    const Sound early = at(noise(SECONDS, 1, dice), -50);
    for (std::size_t start = ONSET; start + BURST <= host.size(); start += PERIOD) {
        for (std::size_t i = 0; i < BURST; ++i) {
            host[start + i] += loud[start + i];
        }
        for (std::size_t i = start - AHEAD; i < start; ++i) {
            added[i] = early[i];
        }
    }
    const Audibility aligned = audibility(host, added, Framing{});
    EXPECT_LT(aligned.p99, 0);
    const Audibility heard = audibility(host, added);
    EXPECT_GT(heard.p99, 3);
    EXPECT_NE(heard.framing.offset, 0);
}

// The offsets are odd, so that none falls on an embedder's grid of 256, and their phases on that grid leave no gap of
// more than a quarter of it.
TEST(MaskingModelTest, JudgesFramesOfBothSizesAtOffsetsSpreadOffAnyGrid) {
    for (const int size : {masking::SIZE, masking::LONG_SIZE}) {
        std::vector<std::size_t> phases;
        std::set<std::size_t> finePhases;
        for (const Framing& framing : rulerFramings()) {
            if (framing.size == size) {
                EXPECT_EQ(framing.offset % 2, 1);
                EXPECT_LT(framing.offset, size / 2);
                phases.push_back(framing.offset % 256);
                finePhases.insert(framing.offset % 32);
            }
        }
        ASSERT_GE(phases.size(), 8);
        // An embedder that judges every 32 samples or finer still meets each framing at another point of its step.
        EXPECT_EQ(finePhases.size(), phases.size()) << size;
        std::ranges::sort(phases);
        phases.push_back(phases.front() + 256);
        std::vector<std::size_t> gaps(phases.size());
        std::adjacent_difference(phases.begin(), phases.end(), gaps.begin());
        EXPECT_LE(*std::max_element(gaps.begin() + 1, gaps.end()), 64) << size;
    }
}

// Noise hard above a pure tone is masked there, but the whole band's threshold is its lowest, far from the tone.
TEST(MaskingModelTest, JudgesAQuarterBandAgainstItsOwnThreshold) {
    Dice dice(6);
    const Sound host = at(sine(2010, 1), -24);
    const Sound added = at(noiseBetween(2030, 2090, samplesIn(SECONDS), dice), -30, power(host));
    const Audibility heard = audibility(host, added);
    EXPECT_GT(heard.p99, 0);
    EXPECT_LT(heard.quarterP99, 0);
}

// A host's noise that fills the first quarter of a band is a masker there when gathered by quarters, not one at the
// band's middle that would mask the empty quarters beside it at the noise's whole power.
TEST(MaskingModelTest, GathersNoiseMaskersByQuartersWhereTheNoiseLies) {
    Dice dice(7);
    const masking::Band band = masking::heardBands()[20];  // 6.4 to 7.7 kHz
    const masking::Band quarter =
        *std::ranges::find_if(masking::quarterBands(), [&](const masking::Band& q) { return q.first >= band.first; });
    // Noise from the bottom up, so that no line of it stands clear as a tone.
    const Sound host =
        at(noiseBetween(50, (quarter.end - 1) * INPUT_RATE / masking::SIZE, samplesIn(SECONDS), dice), -20);
    const std::vector<double> power = masking::powerSpectrum(host, 4096);
    // The line of the loudest noise masker in the band.
    const auto loudestIn = [&](masking::NoiseMaskers gathered) {
        masking::Masker loudest{0, -1000, false};
        for (const masking::Masker& masker : masking::maskers(power, gathered)) {
            if (!masker.tonal && masker.line >= band.first && masker.line < band.end && masker.level > loudest.level) {
                loudest = masker;
            }
        }
        return loudest.line;
    };
    EXPECT_GE(loudestIn(masking::NoiseMaskers::BY_BAND), quarter.end);
    const int byQuarter = loudestIn(masking::NoiseMaskers::BY_QUARTER);
    EXPECT_GE(byQuarter, quarter.first);
    EXPECT_LT(byQuarter, quarter.end);
}

}  // namespace
