#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/detector/embedder/Embedder.h"
#include "platform/detector/mark/Mark.h"
#include "platform/media/Resampler.h"
#include "sim/MaskingModel.h"
#include "sim/Signals.h"

namespace {

using namespace sim;
namespace mark = platform::mark;

/// A host as the embedder takes it.
Sound atMarkRate(const Sound& sound) {
    return platform::resample(sound, INPUT_RATE, mark::RATE);
}

float peak(std::span<const float> sound) {
    return std::abs(std::ranges::max(sound, {}, [](float sample) { return std::abs(sample); }));
}

/// One draw of the made-up hosts, and of the mark: the episode and the place on its timeline pick its id and counters.
struct Draw {
    unsigned seed;
    int episode;
    double startSeconds;
};

class EmbedderDraws : public testing::TestWithParam<Draw> {};

// A pure tone masks little beyond itself, and most of that above it; a pause masks nothing; before an onset out of
// silence, a mark smeared ahead of the sound would be heard on its own. A listener's frames fall anywhere, so the mark
// is judged at every framing of the ruler, none of them on a grid that an embedder might judge on. Hosts and mark are
// each one random draw of many, and a fault may show on one draw in a few: a noise whose chance peaks read as tones
// between the windows that the embedder judges, or a loud window of the mark reaching back before an onset.
TEST_P(EmbedderDraws, HidesTheMarkUnderTheMaskingThresholdAndStillMarks) {
    const auto [seed, episode, startSeconds] = GetParam();
    Dice dice(seed);
    Sound tonePause = harmonics(1000, 1, 0.1, 2);
    tonePause.resize(samplesIn(4));
    append(tonePause, harmonics(1000, 1, 0.1, 2));
    Sound bursts(samplesIn(6));
    for (double start = 0.5; start < 6; start += 1) {
        const Sound burst = noise(0.3, 1, dice);
        std::ranges::copy(burst, bursts.begin() + static_cast<std::ptrdiff_t>(samplesIn(start)));
    }
    // The same bursts over a soft tone, which masks next to nothing at the top of the mark's band: there the mark that
    // reaches back before an onset stands alone.
    Sound softBursts = harmonics(1000, 1, 0.01, 6);
    std::ranges::transform(softBursts, bursts, softBursts.begin(), std::plus());
    Sound whistle = harmonics(1200, 1, 0.1, 6);
    addAt(whistle, noise(6, 1, dice), power(whistle), -50);
    // The least mark that each leaves room for, against the host, in dB. Tones leave little: between and around their
    // lines the host has nothing for the mark to hide under, and a low tone nothing in the mark's band at all.
    const struct {
        const char* name;
        Sound host;
        double room;
    } hosts[] = {
        {"pure tone", harmonics(1000, 1, 0.1, 6), -50},
        {"whistle over faint hiss", whistle, -50},
        {"hiss", noise(6, 1, dice), -40},
        {"rumble", noise(6, 0.01, dice), -40},
        {"loud low tone", harmonics(300, 1, 0.7, 6), -INFINITY},
        {"tone and pause", tonePause, -50},
        {"harmonic tone", harmonics(440, 12, 0.1, 6), -50},
        {"noise bursts after silence", bursts, -40},
        {"noise bursts over a soft tone", softBursts, -40},
        {"music", music(6, dice), -40},
    };
    for (const auto& [name, host, room] : hosts) {
        const Sound mark = markOf(host, episode, 0, startSeconds);
        const Audibility heard = audibility(host, mark);
        EXPECT_LE(heard.p99, 0) << name;
        EXPECT_LE(heard.overShare, 0.01) << name;
        // Chance peaks of a noise, which some framing takes for tones that mask less, leave a frame a few dB over.
        EXPECT_LE(heard.worst, 4) << name;
        EXPECT_EQ(heard.quietFramesOver, 0) << name;
        EXPECT_GT(decibels(power(mark) / power(host)), room) << name << " leaves room for a mark";
    }
}

INSTANTIATE_TEST_SUITE_P(Embedder, EmbedderDraws,
                         testing::Values(Draw{4, 56, 0}, Draw{5, 777, 1000}, Draw{7, 300, 2800}),
                         [](const testing::TestParamInfo<Draw>& draw) {
                             return "seed" + std::to_string(draw.param.seed) + "episode" +
                                    std::to_string(draw.param.episode);
                         });

// Between the harmonics of a steady tone the host has next to nothing of its own, and an ear finer than the masking
// model hears noise that stands over it there, however far under the threshold it lies. The valleys are found here
// from the tone's pitch, on lines as fine as the mark's shaping resolves.
TEST(Embedder, KeepsTheMarkUnderTheHostsOwnPowerBetweenItsHarmonics) {
    constexpr int SIZE = masking::SIZE;
    constexpr double OVER_HOST_DB = mark::Embedder::OVER_HOST_DB;
    for (const double pitch : {330.0, 440.0, 587.0}) {
        const Sound host = harmonics(pitch, 12, 0.1, 4);
        const Sound mark = markOf(host, 56);
        std::vector<double> hostPower(masking::LINES);
        std::vector<double> markPower(masking::LINES);
        for (std::size_t start = samplesIn(0.5); start + SIZE <= samplesIn(3.5); start += SIZE / 3) {
            std::ranges::transform(hostPower, masking::powerSpectrum(host, start), hostPower.begin(), std::plus());
            std::ranges::transform(markPower, masking::powerSpectrum(mark, start), markPower.begin(), std::plus());
        }
        for (int harmonic = 1; harmonic < 12; ++harmonic) {
            const double valley = (harmonic + 0.5) * pitch;
            if (valley < mark::LOW_HZ || valley > mark::HIGH_HZ) {
                continue;
            }
            const auto line = static_cast<std::size_t>(std::lround(valley * SIZE / INPUT_RATE));
            const double own = (hostPower[line - 1] + hostPower[line] + hostPower[line + 1]) / 3;
            EXPECT_LE(decibels(markPower[line] / own), OVER_HOST_DB)
                << pitch << " Hz, between harmonics " << harmonic << " and " << harmonic + 1;
        }
    }
}

TEST(Embedder, LeavesNoMarkWhereTheHostHasNoRoomForIt) {
    Dice dice(1);
    Sound clipped = atMarkRate(noise(3, 1, dice));
    std::ranges::for_each(clipped, [](float& sample) { sample = std::copysign(1.0f, sample); });
    Sound square(3 * mark::RATE);
    for (std::size_t i = 0; i < square.size(); ++i) {
        square[i] = i / 20 % 2 == 0 ? 1.0f : -1.0f;
    }
    const std::pair<const char*, Sound> hosts[] = {
        {"silence", Sound(3 * mark::RATE)}, {"clipped noise", clipped}, {"full-scale square", square}};
    for (const auto& [name, host] : hosts) {
        EXPECT_EQ(peak(makeMark(host, 56)), 0) << name;
    }
}

TEST(Embedder, KeepsPausesSilentAndLoudSoundWithinFullScale) {
    Dice dice(2);
    Sound host = atMarkRate(noise(1, 1, dice));
    host.resize(3 * mark::RATE);
    const Sound after = atMarkRate(noise(1, 1, dice));
    std::ranges::copy(after, host.end() - std::ssize(after));
    const float gain = 0.995f / peak(host);
    std::ranges::for_each(host, [gain](float& sample) { sample *= gain; });

    const Sound marked = makeMark(host, 56);
    const auto pause = std::span(marked).subspan(mark::RATE + mark::RATE / 20, mark::RATE * 9 / 10);
    EXPECT_EQ(peak(pause), 0);
    Sound sum(host.size());
    std::ranges::transform(host, marked, sum.begin(), std::plus());
    EXPECT_LE(peak(sum), 1);
    EXPECT_GT(decibels(power(marked) / power(host)), -30) << "the loud parts leave room for a mark";
}

// Pieces of any size, blocks that end anywhere in the sound, and a pause that straddles a block's end.
TEST(Embedder, MarksAStreamAsIfItWereShapedWhole) {
    Dice dice(5);
    Sound host = atMarkRate(music(5.5, dice));
    host.resize(host.size() + mark::RATE);
    append(host, atMarkRate(noise(4, 1, dice)));
    const Sound whole = makeMark(host, 56);

    mark::Embedder embedder(56, 0, 0, mark::Embedder::BLOCK_UNIT);
    Sound streamed;
    for (std::size_t at = 0; at < host.size(); at += 1000) {
        append(streamed, embedder.push(std::span(host).subspan(at, std::min<std::size_t>(1000, host.size() - at))));
    }
    append(streamed, embedder.finish());
    ASSERT_EQ(streamed.size(), whole.size());
    Sound difference(whole.size());
    std::ranges::transform(streamed, whole, difference.begin(), std::minus());
    EXPECT_LE(decibels(power(difference) / power(whole)), -60);
}

TEST(Embedder, MovesTheWholeMarkWithItsStrength) {
    Dice dice(3);
    const Sound host = atMarkRate(music(4, dice));
    const double shipped = power(makeMark(host, 56));
    for (const double strength : {-6.0, 6.0}) {
        EXPECT_NEAR(decibels(power(makeMark(host, 56, strength)) / shipped), strength, 0.1) << strength;
    }
}

}  // namespace
