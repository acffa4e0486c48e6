#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <numeric>
#include <random>
#include <vector>

#include "platform/detector/embedder/Carrier.h"
#include "platform/detector/mark/Mark.h"
#include "sim/Signals.h"

// Soundtracks marked and broadcast long ago must still read: these pin what the mark is, number by number, so that a
// change to the format, the seeded phases or the carrier fails here before it reaches a receiver.
namespace {

using namespace platform::mark;

TEST(MarkFormat, KeepsItsNumbers) {
    EXPECT_EQ(RATE, 12'000);
    EXPECT_EQ(SLOT, 32);
    EXPECT_EQ(SLOTS, 1024);
    EXPECT_EQ(LAPS, 8);
    EXPECT_EQ(LOW_HZ, 500);
    EXPECT_EQ(HIGH_HZ, 5500);
    EXPECT_FLOAT_EQ(PILOT_SHARE, 0.38f);
    EXPECT_FLOAT_EQ(ID_SHARE, 0.24f);
    EXPECT_FLOAT_EQ(COUNTERS_SHARE, 0.38f);
    EXPECT_EQ(FIRST_EPISODE, 1);
    EXPECT_EQ(LAST_EPISODE, 1023);
    EXPECT_EQ(START_SECONDS, 120);
    EXPECT_EQ(binAt(LOW_HZ, FRAME), 1366);
    EXPECT_EQ(binAt(HIGH_HZ, FRAME), 15019);
}

/// The phase of each bin, in the steps of a whole turn in which the sequences are drawn.
std::uint32_t phaseStep(Complex bin) {
    constexpr double STEPS = 65536;
    const double turns = std::arg(std::complex<double>(bin)) / (2 * std::numbers::pi);
    return static_cast<std::uint32_t>(std::lround(turns * STEPS + STEPS)) % 65536;
}

/// FNV-1a over the phase step of every bin of the band, which must hold all of a sequence and nothing else.
std::uint32_t digest(const Spectrum& sequence) {
    std::uint32_t hash = 2166136261u;
    for (std::size_t bin = 0; bin < sequence.size(); ++bin) {
        const bool inBand = bin >= std::size_t{binAt(LOW_HZ, FRAME)} && bin < std::size_t{binAt(HIGH_HZ, FRAME)};
        EXPECT_NEAR(std::abs(sequence[bin]), inBand ? 1 : 0, 1e-6) << bin;
        for (const std::uint32_t byte : {phaseStep(sequence[bin]) & 255, phaseStep(sequence[bin]) >> 8}) {
            hash = (hash ^ (inBand ? byte : 0)) * 16777619u;
        }
    }
    return hash;
}

TEST(MarkFormat, DrawsEachSequenceFromItsOwnSeed) {
    const struct {
        const char* name;
        Spectrum sequence;
        std::uint32_t first;
        std::uint32_t last;
        std::uint32_t digest;
    } sequences[] = {
        {"pilot", pilotSequence(), 27329, 32740, 2376004464u},
        {"id", idSequence(), 28573, 31173, 500597053u},
        {"delayed counter of episode 1", delayedCounterSequence(1), 39468, 36144, 3089335358u},
        {"advanced counter of episode 1", advancedCounterSequence(1), 7006, 60473, 1579149375u},
        {"delayed counter of episode 56, lap 3", delayedCounterSequence(56, 3), 36059, 47934, 988048030u},
        {"advanced counter of episode 56, lap 3", advancedCounterSequence(56, 3), 49134, 30040, 2699395779u},
        {"delayed counter of episode 1023, lap 7", delayedCounterSequence(1023, 7), 31680, 44952, 612937776u},
        {"advanced counter of episode 1023, lap 7", advancedCounterSequence(1023, 7), 47419, 41558, 1461015727u},
    };
    for (const auto& [name, sequence, first, last, hash] : sequences) {
        EXPECT_EQ(phaseStep(sequence[binAt(LOW_HZ, FRAME)]), first) << name;
        EXPECT_EQ(phaseStep(sequence[binAt(HIGH_HZ, FRAME) - 1]), last) << name;
        EXPECT_EQ(digest(sequence), hash) << name;
    }
}

// Frame 0 shifts nothing; frame 5 shows the counters' shifts apart; before frame 0 and in a later lap show where the
// timeline wraps and each lap's seeds.
TEST(MarkFormat, MakesTheSameCarrierAtEveryPartOfTheTimeline) {
    const struct {
        int episode;
        std::int64_t position;
        float sample;
    } samples[] = {
        {56, 0, 28.0047f},
        {56, 12'345, -80.8226f},
        {56, 5 * FRAME + 777, 118.3142f},
        {56, -1000, 210.3791f},
        {56, std::int64_t{3 * SLOTS + 2} * FRAME + 100, 79.6314f},
        {1023, std::int64_t{7 * SLOTS + 1000} * FRAME + 31, 81.4415f},
        {1, 9 * FRAME - 1, -2.0349f},
    };
    for (const auto& [episode, position, sample] : samples) {
        EXPECT_NEAR(Carrier(episode).make(position, 1)[0], sample, 1e-2) << episode << " at " << position;
    }
}

/// Hiss, a pause, then a chord over faint hiss, at RATE, drawn by a generator whose output the standard fixes.
std::vector<float> fixedHost() {
    std::minstd_rand draw(7);
    const auto hiss = [&draw](float amplitude) {
        return amplitude * (static_cast<float>(draw()) / static_cast<float>(std::minstd_rand::max()) - 0.5f);
    };
    std::vector<float> host(RATE * 3 / 2);
    for (std::size_t i = 0; i < host.size(); ++i) {
        const double seconds = static_cast<double>(i) / RATE;
        float chord = 0;
        for (const double hertz : {440.0, 660.0, 1100.0, 2200.0}) {
            chord += static_cast<float>(0.05 * std::sin(2 * std::numbers::pi * hertz * seconds));
        }
        host[i] = seconds < 0.5 ? hiss(0.2f) : seconds < 0.75 ? 0 : chord + hiss(0.002f);
    }
    return host;
}

// The shaping may change on purpose, and these figures with it; never by accident. Each is rounded well beyond what a
// change of compiler or of optimisation moves.
TEST(MarkFormat, ShapesAFixedHostAsItDid) {
    const std::vector<float> mark = sim::makeMark(fixedHost(), 56, 0, 1000 * RATE);
    const double energy = std::inner_product(mark.begin(), mark.end(), mark.begin(), 0.0);
    EXPECT_NEAR(10 * std::log10(energy / static_cast<double>(mark.size())), -49.058, 0.01);
    const struct {
        std::size_t at;
        float sample;
    } samples[] = {{1000, -0.004128f},   {5000, -0.007712f},   {8000, 0},
                   {10'000, -0.001283f}, {12'000, -0.001435f}, {17'000, -0.000326f}};
    for (const auto& [at, sample] : samples) {
        EXPECT_NEAR(mark[at], sample, 1e-5) << at;
    }
}

}  // namespace
