#include <gtest/gtest.h>

#include "platform/detector/receiver/Receiver.h"
#include "platform/detector/receiver/Searcher.h"
#include "platform/media/Resampler.h"
#include "sim/Signals.h"

namespace {

using namespace sim;
using namespace platform::mark;

constexpr double MARK_RATE = platform::mark::RATE;
constexpr double LAP_SECONDS = static_cast<double>(SLOTS) * FRAME / MARK_RATE;
constexpr double MAX_DRIFT = Receiver::MAX_DRIFT;
constexpr double SECONDS = 8;

/// What the receiver followed before a seek: `seconds` into the mark's timeline of `episode`, where the sound begins.
Timeline followedAt(int episode, double seconds) {
    return {.episode = episode, .heard = 0, .position = seconds * MARK_RATE};
}

/// Whether `found` reads `episode` at `seconds` into its timeline where the stretch begins, within 20 ms.
bool reads(const std::optional<Timeline>& found, int episode, double seconds) {
    return found && found->episode == episode &&
           std::abs(found->positionAt(0) - seconds * MARK_RATE) < 0.02 * MARK_RATE;
}

/// The programme, marked from `start` seconds into the timeline, under a hiss `level` dB against it.
std::vector<float> heard(const Sound& programme, const Sound& sent, double level, Dice& dice) {
    Sound sound = sent;
    addAt(sound, noise(SECONDS, 1, dice), power(programme), level);
    return whitened(sound);
}

/// A reflection 8 ms late and stronger than the direct sound, which has 0.39 of its power, with hiss that leaves the
/// mark faint: the direct sound stands a little over chance, and as far under the reflection as ringing under a tune
/// would, but far stronger than what lies as far after the reflection. The time is the direct sound's. The draws span
/// a direct sound within the near reach at 15 to 19 times chance, and one under a third of the reflection's power.
/// Across a lap's end, only the newest half second is of the next lap: the newest frame's counters are that lap's, but
/// most of what the sound holds of them is the lap before's, without which the direct sound does not stand out.
TEST(Searcher, TakesTheDirectSoundAheadOfAStrongerReflectionInFaintSound) {
    constexpr double ACROSS = 3 * LAP_SECONDS - 7.5;
    const struct {
        unsigned seed;
        double hissDb;
        double start;
    } draws[] = {{1, -8, 0},     {2, 0, 0},        {8, 2, 0},       {10, -2, 0},    {1, 0, ACROSS},
                 {9, 0, ACROSS}, {10, -2, ACROSS}, {11, 2, ACROSS}, {12, 2, ACROSS}};
    for (const auto& draw : draws) {
        SCOPED_TRACE(testing::Message() << "seed " << draw.seed << ", hiss at " << draw.hissDb << " dB"
                                        << (draw.start > 0 ? ", across a lap's end" : ""));
        Dice dice(draw.seed);
        const Sound programme = music(SECONDS, dice);
        Sound sound = withEcho(marked(programme, 56, 0, draw.start), samplesIn(0.008), 1.6f);
        addAt(sound, noise(SECONDS, 1, dice), power(programme), draw.hissDb);
        const std::vector<float> heard = whitened(sound);
        const std::optional<Timeline> timeline = Searcher().search({heard, 0}, MAX_DRIFT);
        ASSERT_TRUE(timeline.has_value());
        const auto end = static_cast<double>(heard.size());
        EXPECT_NEAR(timeline->positionAt(end) + timeline->lead, draw.start * MARK_RATE + end * NOMINAL_PACE,
                    0.0005 * MARK_RATE);
    }
}

// A loudspeaker whose clock is out by anything up to the most allowed, either way: the search reads the mark, and finds
// the pace to within a little over half of the step between the paces that it tries, in the shortest stretch and in
// the longest, whose steps are eight times finer.
TEST(Searcher, FindsThePaceOfAClockOutByUpToTheMostAllowed) {
    constexpr int MILLION = 1'000'000;
    for (const double seconds : {2.0, 16.0}) {
        Dice dice(5);
        const Sound sent = marked(music(seconds + 0.1, dice), 56);
        const double step = Searcher::PACE_STEP_SECONDS / seconds;
        for (const int ppm : {-200, -143, -60, 33, 118, 200}) {
            SCOPED_TRACE(testing::Message() << seconds << " s, " << ppm << " ppm");
            const std::vector<float> sound = whitened(platform::resample(sent, MILLION + ppm, MILLION));
            const Stretch stretch = Stretch{sound, 0}.last(seconds);
            const std::optional<Timeline> found = Searcher().search(stretch, MAX_DRIFT);
            ASSERT_TRUE(reads(found, 56, 0));
            EXPECT_NEAR(found->pace / NOMINAL_PACE - 1, ppm * 1e-6, 0.7 * step);
        }
    }
}

// A seek within the lap, to a moment whose mark the hiss leaves too faint for a search that knows nothing: one that
// tries the followed episode first reads it, under the same hiss drawn afresh, where that one does not.
TEST(Searcher, ReadsTheFollowedEpisodeFainterThanAnyAfterASeek) {
    Dice dice(3);
    constexpr double TO = 600;
    const Sound programme = music(SECONDS, dice);
    const Sound sent = marked(programme, 56, -8, TO);
    int byAny = 0;
    int byFollowed = 0;
    for (int draw = 0; draw < 24; ++draw) {
        const std::vector<float> sound = heard(programme, sent, -10, dice);
        const bool any = reads(Searcher().search({sound, 0}, MAX_DRIFT), 56, TO);
        const bool followed = reads(Searcher().search({sound, 0}, MAX_DRIFT, followedAt(56, 100)), 56, TO);
        EXPECT_TRUE(followed || !any) << "draw " << draw;
        byAny += any;
        byFollowed += followed;
    }
    EXPECT_GE(byFollowed, byAny + 3);
}

// The followed episode's id with another lap's counters, and another episode's id and counters, are read for what they
// are or not at all, however faint: never as a frame of the followed lap.
TEST(Searcher, TakesNeitherAnotherLapNorAnotherEpisodeForTheFollowed) {
    Dice dice(4);
    const Sound programme = music(SECONDS, dice);
    const struct {
        const char* name;
        int episode;
        double at;
    } others[] = {{"another lap", 56, 3 * LAP_SECONDS + 100}, {"another episode", 57, 100}};
    for (const auto& other : others) {
        const Sound sent = marked(programme, other.episode, 0, other.at);
        int read = 0;
        for (const double level : {-30.0, -15.0, -10.0, -5.0}) {
            const std::vector<float> sound = heard(programme, sent, level, dice);
            const std::optional<Timeline> found = Searcher().search({sound, 0}, MAX_DRIFT, followedAt(56, 100));
            EXPECT_TRUE(!found || reads(found, other.episode, other.at)) << other.name << " under hiss at " << level;
            read += found.has_value();
        }
        EXPECT_GE(read, 1) << other.name;
    }
}

}  // namespace
