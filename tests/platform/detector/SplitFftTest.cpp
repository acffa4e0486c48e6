#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/detector/receiver/SplitFft.h"

// The split transforms must give what the plain ones give, to float's precision, at every size the receiver uses and
// at the smallest, whose passes differ: an even and an odd number of doublings, and a first pass that is also the
// last but one.
namespace {

using namespace platform::mark;

std::vector<Complex> noise(int size, unsigned seed) {
    std::mt19937 engine(seed);
    std::normal_distribution<float> normal;
    std::vector<Complex> values(size);
    for (Complex& value : values) {
        value = {normal(engine), normal(engine)};
    }
    return values;
}

/// The largest difference from the expected values, against their root mean square.
float relativeError(const std::vector<Complex>& expected, std::span<const float> real,
                    std::span<const float> imaginary) {
    double power = 0;
    double worst = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        power += std::norm(expected[i]);
        worst = std::max(worst, static_cast<double>(std::abs(expected[i] - Complex(real[i], imaginary[i]))));
    }
    return static_cast<float>(worst / std::sqrt(power / static_cast<double>(expected.size())));
}

class SplitFftTest : public testing::TestWithParam<int> {};

TEST_P(SplitFftTest, TurnsAsTheAnalyticTransformAndBack) {
    const int size = GetParam();
    const std::vector<Complex> values = noise(size, static_cast<unsigned>(size));
    SplitComplex split(size);
    for (int i = 0; i < size; ++i) {
        split.real[i] = values[i].real();
        split.imaginary[i] = values[i].imag();
    }
    SplitFft fft(size);
    SplitComplex turned;
    fft.inverse(split, turned);
    EXPECT_LT(relativeError(AnalyticFft(size).inverse(values), turned.real, turned.imaginary), 1e-5f);

    SplitComplex back;
    fft.forward(turned, back);
    std::vector<Complex> scaled = values;
    for (Complex& value : scaled) {
        value *= static_cast<float>(size);
    }
    EXPECT_LT(relativeError(scaled, back.real, back.imaginary), 1e-5f);
}

TEST_P(SplitFftTest, GivesARealSignalsSpectrum) {
    const int size = 2 * GetParam();
    std::vector<float> signal(size);
    const std::vector<Complex> values = noise(size / 2, static_cast<unsigned>(size));
    for (int i = 0; i < size / 2; ++i) {
        signal[2 * i] = values[i].real();
        signal[2 * i + 1] = values[i].imag();
    }
    Spectrum expected = RealFft(size).forward(signal);
    expected.pop_back();
    std::vector<float> real(size / 2);
    std::vector<float> imaginary(size / 2);
    SplitRealFft(size).forward(signal, real, imaginary);
    EXPECT_LT(relativeError(expected, real, imaginary), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SplitFftTest, testing::Values(16, 32, 64, 1024, 16384, 32768));

}  // namespace
