#include <gtest/gtest.h>

#include "platform/detector/receiver/Searcher.h"
#include "platform/detector/receiver/Tracker.h"
#include "sim/Signals.h"

namespace {

using namespace sim;
using namespace platform::mark;

constexpr double FRAME_SECONDS = static_cast<double>(FRAME) / platform::mark::RATE;

std::vector<float> whitened(const Sound& sound) {
    Whitener whitener;
    std::vector<float> output;
    whitener.push(sound, output);
    return output;
}

/// A followed timeline is let go soon after a seek, where the sound plainly holds the mark but not the timeline,
/// however strongly the sound before bears it out: the app would show the old moment for as long as that sound is
/// weighed. Pilot and id run on through a seek by whole frames.
TEST(Tracker, LetsGoOfATimelineSoonAfterASeek) {
    Dice dice(9);
    const Sound sent = marked(music(40, dice), 56);
    const std::vector<float> found = whitened(excerpt(sent, 0, 3));
    const std::optional<Timeline> timeline = Searcher().search({found, 0}, 200e-6);
    ASSERT_TRUE(timeline.has_value());

    const struct {
        const char* name;
        double to;
        Tracker::Verdict verdict;
    } afters[] = {
        {"no seek", 3, Tracker::Verdict::CONFIRMED},
        {"a seek by whole frames", 3 + 4 * FRAME_SECONDS, Tracker::Verdict::GONE},
        {"a seek elsewhere", 30, Tracker::Verdict::UNSURE},
    };
    for (const auto& after : afters) {
        Sound sound = excerpt(sent, 0, 6);
        std::copy_n(excerpt(sent, after.to, 3).begin(), samplesIn(3), sound.begin() + samplesIn(3));
        const std::vector<float> heard = whitened(sound);
        Tracker tracker(*timeline);
        tracker.hear({heard, 0});
        EXPECT_EQ(tracker.judge(), after.verdict) << after.name;
    }
}

}  // namespace
