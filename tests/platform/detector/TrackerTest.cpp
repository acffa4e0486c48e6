#include <gtest/gtest.h>

#include "platform/detector/receiver/Searcher.h"
#include "platform/detector/receiver/Tracker.h"
#include "platform/media/Resampler.h"
#include "sim/Signals.h"

namespace {

using namespace sim;
using namespace platform::mark;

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

/// The verdicts of a tracker that hears `heard` half a second at a time, and when each came, in seconds heard.
std::vector<std::pair<double, Tracker::Verdict>> judgeAsItComes(Tracker& tracker, std::span<const float> heard) {
    constexpr std::size_t HALF = INPUT_RATE / 2;
    std::vector<std::pair<double, Tracker::Verdict>> verdicts;
    for (std::size_t end = HALF; end <= heard.size(); end += HALF) {
        tracker.hear({heard.first(end), 0});
        verdicts.emplace_back(static_cast<double>(end) / INPUT_RATE, tracker.judge());
    }
    return verdicts;
}

/// When the mark ends, as when the set is switched to an unmarked channel, confirmations stop within a couple of
/// seconds, though the sound before bears the timeline out for long; and unmarked sound alone never bears out a
/// timeline.
TEST(Tracker, HoldsNoTimelineInUnmarkedSound) {
    Dice dice(12);
    constexpr double MARKED = 6;
    const Sound programme = music(36, dice);
    const Sound sent = marked(programme, 56);
    const std::vector<float> found = whitened(excerpt(sent, 0, 3));
    const std::optional<Timeline> timeline = Searcher().search({found, 0}, 200e-6);
    ASSERT_TRUE(timeline.has_value());

    Sound ended = excerpt(sent, 0, MARKED);
    append(ended, excerpt(programme, MARKED, 30));
    const struct {
        const char* name;
        Sound sound;
        double markEnds;
    } cases[] = {{"a mark that ends", ended, MARKED}, {"unmarked sound", excerpt(programme, 0, 36), 0}};
    for (const auto& each : cases) {
        Tracker tracker(*timeline);
        for (const auto& [heard, verdict] : judgeAsItComes(tracker, whitened(each.sound))) {
            EXPECT_FALSE(verdict == Tracker::Verdict::CONFIRMED && heard > each.markEnds + 2.5)
                << each.name << ", at " << heard << " s";
        }
    }
}

/// A search of half a second can hand over a pace out by 280 ppm, which runs the timeline a sample away every 0.3 s.
/// The tracker sets it right within a few seconds and reads the time at the newest sound, not where a window of
/// pieces matches best, which lies seconds back: every reading it confirms in clean sound is within three of the
/// mark's samples, and it confirms nearly every half second.
TEST(Tracker, ReadsTheTimeAtTheNewestSoundWhereTheHandedPaceIsFarOut) {
    constexpr int MILLION = 1'000'000;
    constexpr double LENGTH = 30;
    const struct {
        int drift;
        double paceError;
    } cases[] = {{150, -280e-6}, {0, 280e-6}};
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.drift << " ppm, handed " << each.paceError * 1e6 << " ppm out");
        Dice dice(1);
        const Sound sent = marked(music(LENGTH, dice), 56);
        const std::vector<float> heard = whitened(platform::resample(sent, MILLION + each.drift, MILLION));
        std::optional<Timeline> timeline = Searcher().search({std::span(heard).first(samplesIn(3)), 0}, 200e-6);
        ASSERT_TRUE(timeline.has_value());
        timeline->pace *= 1 + each.paceError;

        Tracker tracker(*timeline);
        int confirmed = 0;
        int judged = 0;
        for (const auto& [seconds, verdict] : judgeAsItComes(tracker, heard)) {
            ++judged;
            if (verdict != Tracker::Verdict::CONFIRMED) {
                continue;
            }
            ++confirmed;
            const Timeline& followed = tracker.timeline();
            const double reading = (followed.positionAt(seconds * INPUT_RATE) + followed.lead) / platform::mark::RATE;
            EXPECT_NEAR(reading, seconds * (1 + each.drift * 1e-6), 3.0 / platform::mark::RATE)
                << "at " << seconds << " s";
        }
        EXPECT_GE(confirmed, judged * 9 / 10);
    }
}

}  // namespace
