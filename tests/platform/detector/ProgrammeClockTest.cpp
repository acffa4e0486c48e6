/*
 * Drives a ProgrammeClock by hand and checks the statuses it reports. The fixture owns the time:
 * `hear` gives the clock a reading at the current `now`, `run` moves `now` on in small frames, and
 * the clock's callback sorts what comes back into `times` and `statuses`. Tests alternate these
 * steps with `taken`, which empties the list, so each check sees only what was reported since the
 * last one.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "platform/detector/ProgrammeClock.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ProgrammeClockTest : public testing::Test {
protected:
    ProgrammeClockTest() { clock.setTimeOffset(-120); }

    // Adds back the 120 s that the constructor's offset takes off, so tests speak in programme
    // time throughout.
    void hear(int episode, double programmeTime) { clock.hear({episode, programmeTime + 120}, now); }

    /// In frames of an eighth of a second, which add up exactly.
    void run(double seconds) {
        for (const double end = now + seconds; now < end;) {
            clock.advanceTo(now += 0.125);
        }
    }

    void add(const std::string& id, double start, double end) { clock.events().add({id, "t", start, end}); }
    std::vector<std::string> taken() { return std::exchange(statuses, {}); }

    double now = 0;
    std::vector<double> times;
    std::vector<std::string> statuses;
    std::function<void(const std::string& code)> onStatus = [](const std::string&) {};
    // Declared last, since its callback uses the members above, which must be built before it and
    // outlive it.
    platform::ProgrammeClock clock{[this](const std::string& code, const std::string& level) {
        if (code == "videoTime") {
            times.push_back(std::stod(level));
        } else {
            statuses.push_back(code + " " + level);
        }
        // Runs after the status is recorded and still inside the clock's call, so a test can
        // change the clock's events in mid-report.
        onStatus(code);
    }};
};

TEST_F(ProgrammeClockTest, PlaysEventsInOrderWithTheTimeNow) {
    add("second", 11, 11.9);
    add("first", 10.3, 11);
    // Starts and ends in one frame: 12.01 falls between the frames at 12.000 and 12.125, so both
    // statuses carry 12.125.
    add("instant", 12.01, 12.01);
    add("timeless", NAN, NAN);
    hear(56, 10);
    EXPECT_THAT(taken(), ElementsAre("syncFirst 10.000", "contentFound 56"));
    run(3);
    EXPECT_THAT(taken(), ElementsAre("eventStart first#-#t#-#10.375", "eventEnd first#-#t#-#11.000",
                                     "eventStart second#-#t#-#11.000", "eventEnd second#-#t#-#12.000",
                                     "eventStart instant#-#t#-#12.125", "eventEnd instant#-#t#-#12.125"));
}

TEST_F(ProgrammeClockTest, StartsOnlyTheEventsInWhichTimeLands) {
    hear(56, 25);
    run(1);
    taken();
    add("a", 10, 20);
    add("b", 20, 30);
    add("c", 30, 40);
    add("d", 40, 50);
    run(1);
    EXPECT_THAT(taken(), ElementsAre("eventStart b#-#t#-#26.125"));
    // 22 is still inside b (20 to 30), so going back 4 s reports nothing.
    hear(56, 22);
    EXPECT_THAT(taken(), IsEmpty());
    // Jumps over the whole of c (30 to 40), which is never started.
    hear(56, 45);
    EXPECT_THAT(taken(), ElementsAre("eventEnd b#-#t#-#45.000", "eventStart d#-#t#-#45.000"));
    hear(56, 19.5);
    run(0.5);
    EXPECT_THAT(taken(), ElementsAre("eventEnd d#-#t#-#19.500", "eventStart a#-#t#-#19.500", "eventEnd a#-#t#-#20.000",
                                     "eventStart b#-#t#-#20.000"));
    // A small correction back over the start is no rewind.
    hear(56, 19.95);
    run(1);
    EXPECT_THAT(taken(), IsEmpty());
}

TEST_F(ProgrammeClockTest, CoastsTwelveSecondsThenStopsUntilResync) {
    add("unheard", 113, 120);
    hear(56, 100);
    taken();
    run(12);
    EXPECT_THAT(taken(), IsEmpty());
    run(30);
    EXPECT_THAT(taken(), ElementsAre("syncLost 112.125"));
    // The frame that loses sync, at 112.125, reports no time of its own.
    EXPECT_EQ(times.back(), 112);
    hear(56, 142);
    EXPECT_THAT(taken(), ElementsAre("resync 142.000"));
}

/// A jump that the receiver hears loses sync at once, where coasting would go on showing the old moment.
TEST_F(ProgrammeClockTest, LosesSyncAtOnceWhenTheReceiverHearsAJump) {
    hear(56, 100);
    run(1);
    taken();
    clock.lose();
    EXPECT_THAT(taken(), ElementsAre("syncLost 101.000"));
    const std::size_t shown = times.size();
    run(5);
    EXPECT_EQ(times.size(), shown);
    clock.lose();
    EXPECT_THAT(taken(), IsEmpty());
    hear(56, 200);
    EXPECT_THAT(taken(), ElementsAre("resync 200.000"));
}

TEST_F(ProgrammeClockTest, AStallOfTheCallerLooksLikeSteadyPlay) {
    add("brief", 101, 102);
    hear(56, 100);
    // One call spans all 5 s, yet the event from 101 to 102 must still start on time and the
    // reported times must step by at most 0.5 s.
    clock.advanceTo(5);
    EXPECT_THAT(taken(), testing::Contains("eventStart brief#-#t#-#101.000"));
    EXPECT_EQ(times.back(), 105);
    EXPECT_EQ(std::ranges::adjacent_find(times, [](double a, double b) { return b - a > 0.5; }), times.end());
}

TEST_F(ProgrammeClockTest, AnotherEpisodeIsReportedBeforeTheOldTableCanAct) {
    hear(56, 0);
    add("old", 100, 200);
    // Over 12 s without a reading, so sync is lost before the other episode is heard.
    run(13);
    taken();
    onStatus = [this](const std::string& code) {
        if (code == "contentFound") {
            clock.events().clear();
        }
    };
    // 150 lies inside "old" (100 to 200), which would start if the hook's clearing on contentFound
    // came too late.
    hear(76, 150);
    EXPECT_THAT(taken(), ElementsAre("contentFound 76", "resync 150.000"));
}

}  // namespace
