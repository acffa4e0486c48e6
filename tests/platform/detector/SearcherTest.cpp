#include <gtest/gtest.h>

#include "platform/detector/receiver/Searcher.h"
#include "sim/Signals.h"

namespace {

using namespace sim;
using namespace platform::mark;

/// A reflection 8 ms late and stronger than the direct sound, which has 0.39 of its power, with hiss that leaves the
/// mark faint: the direct sound stands a little over chance, and as far under the reflection as ringing under a tune
/// would, but far stronger than what lies as far after the reflection. The time is the direct sound's. The draws span
/// a direct sound within the near reach at 15 to 19 times chance, and one under a third of the reflection's power.
TEST(Searcher, TakesTheDirectSoundAheadOfAStrongerReflectionInFaintSound) {
    const struct {
        unsigned seed;
        double hissDb;
    } draws[] = {{1, -8}, {2, 0}, {8, 2}, {10, -2}};
    for (const auto& draw : draws) {
        SCOPED_TRACE(testing::Message() << "seed " << draw.seed << ", hiss at " << draw.hissDb << " dB");
        Dice dice(draw.seed);
        const Sound programme = music(8, dice);
        Sound sound = withEcho(marked(programme, 56), samplesIn(0.008), 1.6f);
        addAt(sound, noise(8, 1, dice), power(programme), draw.hissDb);
        const std::vector<float> heard = whitened(sound);
        const std::optional<Timeline> timeline = Searcher().search({heard, 0}, 200e-6);
        ASSERT_TRUE(timeline.has_value());
        const auto end = static_cast<double>(heard.size());
        EXPECT_NEAR(timeline->positionAt(end) + timeline->lead, end * NOMINAL_PACE, 0.0005 * platform::mark::RATE);
    }
}

}  // namespace
