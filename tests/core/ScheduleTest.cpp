/*
 * Feeds episode lists to the schedule and the reminders, with the clock started at noon in London
 * on 30 March 2030, the day before summer time begins. configure replaces the global
 * configuration, from which QMTX takes its episodes; QMNotifications turns them into requests to
 * the device, which the tests read back from the lines of the run. After a restart the list is
 * configured again before init.
 */
#include <gmock/gmock.h>

#include "core/QMData.h"
#include "core/QMGlobals.h"
#include "core/QMNotifications.h"
#include "core/QMTX.h"
#include "platform/runtime/LocalTime.h"
#include "support/TestRun.h"
#include "support/TimeZone.h"

namespace qm {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ScheduleTest : public testing::Test {
protected:
    static void configure(const std::string& episodes) {
        auto document = std::make_shared<pugi::xml_document>();
        // A failed ASSERT leaves only this function; the test that called it goes on.
        ASSERT_TRUE(document->load_string(("<config><episodes>" + episodes + "</episodes></config>").c_str()));
        QMGlobals::setConfigXML(document);
    }

    std::vector<std::string> requestsToDevice() const {
        std::vector<std::string> requests = run.lines();
        std::erase_if(requests, [](const std::string& line) { return !line.starts_with("@notify"); });
        return requests;
    }

    // Declared before run, since members are built in this order and the start time is worked out
    // in the local zone.
    test::TimeZone zone{"Europe/London"};
    test::TestRun run{{}, {.start = toWallTime({2030, 3, 30, 12, 0, 0})}};
};

TEST_F(ScheduleTest, ATransmissionIsReadAsLocalTime) {
    configure(R"(<episode id="1" tx="on 2016-3-5 09:05:00 sharp" first="false"/>
                 <episode id="2" tx="2030-03-31 12:00:00" first=""/>
                 <episode id="3"/>
                 <episode id="4" tx="next Tuesday"/>
                 <episode id="5" tx="2030-02-29 12:00:00"/>
                 <episode id="6" tx="2030-03-31 24:00:00"/>)");
    const auto episode = [](int id) { return *QMTX::inst().getEpisode(id); };

    EXPECT_EQ(episode(1).date(), "5/3/2016");
    EXPECT_EQ(episode(1).day(), 6);
    EXPECT_EQ(episode(1).delay(), 0s);
    // Text in first counts as set, even the word false; an empty value does not.
    EXPECT_TRUE(episode(1).offAir() && episode(1).firstEpisode());
    EXPECT_FALSE(episode(2).offAir() || episode(2).firstEpisode());
    EXPECT_EQ(episode(2).delay(), 23h) << "the clocks go forward in between";
    EXPECT_EQ(episode(3).time(), 1'357'057'800'000);
    for (const int absent : {4, 5, 6}) {
        EXPECT_EQ(episode(absent).time(), episode(3).time()) << absent;
    }
    // Logged are 4, 5 and 6: no date, 29 February in a common year, and hour 24. Episode 3,
    // without tx, takes the default silently.
    EXPECT_EQ(run.count("UNABLE TO PARSE TX:"), 3);
    EXPECT_EQ(QMTX::inst().getEpisode(7), nullptr);
}

TEST_F(ScheduleTest, TheNextTransmissionIsTheEarliestHoweverFarAwayAndMovesOnWithTheClock) {
    configure(R"(<episode id="1" tx="2099-01-01 16:30:00"/>
                 <episode id="2" tx="2030-03-30 12:00:02"/>
                 <episode id="3" tx="2030-03-30 12:00:02"/>
                 <episode id="4" tx="2030-03-30 12:00:00"/>)");
    QMTX& schedule = QMTX::inst();
    ASSERT_NE(schedule.nextEpisode(), nullptr);
    // Episode 4 starts at this very moment and no longer counts. 2 and 3 tie, and the earlier in
    // the list wins.
    EXPECT_EQ(schedule.nextEpisode()->id(), 2);
    EXPECT_EQ(schedule.getNextEpisodes().size(), 3);

    // Two seconds bring 2 and 3 to their start, which leaves only 1 ahead.
    run.wait(2s);
    ASSERT_NE(schedule.nextEpisode(), nullptr);
    EXPECT_EQ(schedule.nextEpisode()->id(), 1);
}

TEST_F(ScheduleTest, RemindersAreDueHalfAnHourAheadAndOnlySwitchingOnAgainRenewsThem) {
    const std::string episodes = R"(<episode id="31" tx="2030-03-30 12:31:00"/>
                                    <episode id="29" tx="2030-03-30 12:29:00"/>
                                    <episode id="30" tx="2030-03-30 12:30:00"/>)";
    configure(episodes);
    QMNotifications::inst().enable();
    EXPECT_FALSE(QMNotifications::inst().isEnabled()) << "not set up yet";
    QMNotifications::inst().init();
    QMNotifications::inst().enable();
    // Episode 31 starts in 31 minutes, so its reminder is due in 60 seconds. For 30 it is due now,
    // and for 29 the moment has passed, so no request is made.
    EXPECT_THAT(requestsToDevice(), ElementsAre("@notify-cancel", "@notify 31 60", "@notify 30 0"));

    run.restart();
    configure(episodes);
    QMNotifications::inst().init();
    EXPECT_TRUE(QMNotifications::inst().isEnabled());
    QMNotifications::inst().enable();
    // The stored state already says enabled, so enabling again is no change and sends nothing.
    EXPECT_THAT(requestsToDevice(), IsEmpty());

    QMNotifications::inst().stop();
    EXPECT_FALSE(QMData::inst().getNotificationState());
    QMNotifications::inst().enable();
    // One cancel comes from stop, the other from enabling, which clears old requests before it
    // makes new ones.
    EXPECT_THAT(requestsToDevice(), ElementsAre("@notify-cancel", "@notify-cancel", "@notify 31 60", "@notify 30 0"));
}

}  // namespace
}  // namespace qm
