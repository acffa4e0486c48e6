#include "support/sound/MaskingModel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/sound/Signals.h"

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

TEST(MaskingModelTest, ReadsAFullScaleSineAtNinetySixDecibels) {
    const double line = 100;
    const std::vector<double> power = masking::powerSpectrum(sine(line * RATE / masking::SIZE, 1), 0);
    EXPECT_NEAR(decibels(power[100]), 96, 0.01);
    EXPECT_NEAR(decibels(power[99]), 96 - 6.02, 0.01);
    EXPECT_LT(decibels(power[103]), 0);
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

TEST(MaskingModelTest, FindsATonesMaskerAndSpreadsItMoreUpwardsThanDown) {
    const Sound tone = sine(1000, 0.1);
    const std::vector<double> power = masking::powerSpectrum(tone, 0);
    const std::vector<masking::Masker> maskers = masking::maskers(power);
    const auto tonal = std::ranges::count_if(maskers, [](const masking::Masker& m) { return m.tonal; });
    EXPECT_EQ(tonal, 1);
    const std::vector<double> threshold = masking::globalThreshold(power);
    // 1 kHz is line 21.3; a Bark is some 3 lines here, 10 to 15 further up.
    const double peak = decibels(threshold[21]);
    EXPECT_GT(peak, 60);
    EXPECT_LT(peak, 76 - 6);
    EXPECT_GT(decibels(threshold[30]), decibels(threshold[14]));
    // Three Bark up (line 34), a louder tone masks more than in proportion.
    const std::vector<double> louder = masking::globalThreshold(masking::powerSpectrum(sine(1000, 1), 0));
    EXPECT_GT(decibels(louder[34]) - decibels(threshold[34]), 20 + 5);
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
    EXPECT_EQ(result.activeFrames, (samplesIn(SECONDS) - masking::SIZE) / masking::HOP + 1);
    if (c.audible) {
        EXPECT_GT(result.overShare, 0.95);
        EXPECT_GT(result.p99, 3);
        // Where it is heard lies within the noise's own range.
        const auto busiest = std::ranges::max_element(result.worstBandShare) - result.worstBandShare.begin();
        const masking::Band& band = masking::heardBands()[busiest];
        EXPECT_GT(band.end * RATE / masking::SIZE, c.low / 2);
        EXPECT_LT(band.first * RATE / masking::SIZE, c.high);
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
