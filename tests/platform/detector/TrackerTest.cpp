#include <gtest/gtest.h>

#include "platform/detector/receiver/Searcher.h"
#include "platform/detector/receiver/Tracker.h"
#include "sim/Signals.h"

namespace {

using namespace sim;
using namespace platform::mark;

constexpr double FRAME_SECONDS = static_cast<double>(FRAME) / platform::mark::RATE;

/// A followed timeline is not borne out by sound that holds it only before a seek, however strongly: the app would
/// show the old moment for as long as that sound is kept. Pilot and id run on through a seek by whole frames.
TEST(Tracker, IsNotBorneOutBySoundFromBeforeASeek) {
    Dice dice(9);
    const Sound sent = marked(music(40, dice), 56);
    const std::vector<float> found = whitened(excerpt(sent, 0, 3));
    const std::optional<Timeline> timeline = Searcher().search({found, 0}, 200e-6);
    ASSERT_TRUE(timeline.has_value());

    const struct {
        const char* name;
        double to;
        bool confirms;
    } afters[] = {
        {"no seek", 3, true},
        {"a seek by whole frames", 3 + 4 * FRAME_SECONDS, false},
        {"a seek elsewhere", 30, false},
    };
    for (const auto& after : afters) {
        Sound sound = excerpt(sent, 0, 6);
        std::copy_n(excerpt(sent, after.to, 3).begin(), samplesIn(3), sound.begin() + samplesIn(3));
        const std::vector<float> heard = whitened(sound);
        Tracker tracker(*timeline, 3);
        EXPECT_EQ(tracker.confirm({heard, 0}), after.confirms) << after.name;
    }
}

}  // namespace
