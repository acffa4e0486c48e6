/*
 * Feeds the hub status events, a heard mark or microphone samples through a scripted device, and
 * checks the events that it sends on. The fixture turns the events it listens for into short texts
 * and collects them; `after` lets time pass, then hands over the collection and empties it, so an
 * expectation covers only its own stretch of time. The last test leaves the hub out and edits the
 * detector's table directly.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "framework/watermark/LumivaneWatermark.h"
#include "framework/watermark/LumivaneWatermarkDelegate.h"
#include "framework/watermark/WatermarkManager.h"
#include "platform/runtime/Application.h"
#include "sim/Signals.h"
#include "support/TestRun.h"

namespace {

using namespace platform;
using testing::ElementsAre;
using testing::IsEmpty;
using Hub = lv::WatermarkManager;

// The type of the data decides the text: a timed event becomes "event_started q1/q/500", a number
// gets one decimal, and an event without data is its bare type.
std::string describe(const Event& event) {
    if (const auto* timed = event.data<Hub::TimedEvent>()) {
        return fmt::format("{} {}/{}/{:.0f}", event.type(), timed->eventID, timed->eventType, timed->timestamp);
    }
    if (const auto* number = event.data<double>()) {
        return fmt::format("{} {:.1f}", event.type(), *number);
    }
    const auto* text = event.data<std::string>();
    return event.type() + (text ? " " + *text : "");
}

/// The hub over the real binding and detector.
class WatermarkManagerTest : public testing::Test {
protected:
    WatermarkManagerTest() {
        for (const auto type : {Hub::AUDIO_MONITOR_EVENT, Hub::CONFIDENCE_LEVEL_CHANGED, Hub::LOST_SYNC,
                                Hub::FIRST_SYNC, Hub::RE_SYNC, Hub::CONTENT_FOUND, Hub::EVENT_STARTED, Hub::EVENT_ENDED,
                                Hub::XML_LOADED, Hub::TIME_FIRST, Hub::TIME_SHIFTED, Hub::MIC_PERMISION_DENIED}) {
            owner.listen(hub, type, [this](Event& event) { events.push_back(describe(event)); });
        }
        hub.setDelegate(make<lv::LumivaneWatermarkDelegate>(10, 10));
        hub.setTimeOffset(-120);
    }

    std::vector<std::string> after(Seconds time) {
        run.wait(time);
        return std::exchange(events, {});
    }

    // Stands before `hub`, because members are made in this order and the hub is to be fetched
    // while a run exists.
    test::TestRun run;
    Hub& hub = Hub::instance();
    Object owner;
    std::vector<std::string> events;
};

TEST_F(WatermarkManagerTest, TurnsEachStatusIntoItsEvents) {
    struct Step {
        const char* code;
        const char* level;
        std::vector<std::string> events;
    };
    // The steps share one hub, so their order matters: a shift is measured from the time before
    // it. 101 after 100 is ordinary progress, 102.5 after 101 is a shift of 1.5, and the event at
    // 500 follows 101.5, hence 398.5. The unreadable time of q2 counts as 0, which gives -600.
    const Step steps[] = {
        {"syncFirst", "", {"first_sync"}},
        {"contentFound", "12.5", {"content_found 12.5"}},
        {"contentFound", "0", {}},
        {"contentFound", "abc", {}},
        {"videoTime", "100", {"time_first 100.0"}},
        {"videoTime", "101", {}},
        {"videoTime", "102.5", {"time_shifted 1.5"}},
        {"videoTime", "101.5", {"time_shifted -1.0"}},
        {"videoTime", "-3", {}},
        {"videoTime", "abc", {}},
        {"eventStart", "q1#-#q#-#500", {"time_shifted 398.5", "event_started q1/q/500"}},
        {"eventEnd", "q1#-#q#-#600", {"event_ended q1/q/600", "time_shifted 100.0"}},
        {"eventStart", "q2#-#q#-#x", {"time_shifted -600.0", "event_started q2/q/0"}},
        {"eventStart", "bare", {"event_started bare//0"}},
        {"syncLost", "", {"lost_sync"}},
        {"resync", "50", {"re_sync 50.0"}},
        {"resync", "?", {"re_sync nan"}},
        {"videoTime", "900", {}},
        {"audioMonitorEvent", "0.5", {"audio_monitor_event 0.5"}},
        {"audioMonitorEvent", "", {}},
        {"confidenceLevel", "high", {"confidence_level_changed high"}},
        {"confidenceLevel", "", {}},
        {"xmlLoaded", "", {"xml_loaded"}},
        {"micdenied", "", {"micdenied"}},
        {"unheardOf", "1", {}},
    };
    hub.init();
    for (const Step& step : steps) {
        run.device().status(step.code, step.level);
        EXPECT_EQ(after(0.1s), step.events) << step.code << " " << step.level;
    }
}

TEST_F(WatermarkManagerTest, HearsTheMicrophoneUntilItGoesAway) {
    // A fixed seed, so the music is the same in each run of the test.
    sim::Dice dice(1);
    run.device().setMicrophoneSound(sim::marked(sim::music(4, dice), 56));
    hub.init();
    hub.createEventWithID("q1", "q", 3, 20);

    // The two waits end at 2.97 s and 3.03 s, on either side of the event's start at 3 s, so it
    // may come neither early nor late.
    EXPECT_THAT(after(2.97s), ElementsAre("first_sync", "content_found 56.0", testing::StartsWith("time_first")));
    EXPECT_THAT(after(0.06s), ElementsAre("event_started q1/q/3"));
    run.device().setMicrophoneAvailable(false);
    // Long enough for the hub to report the refused microphone first and the lost sync after it.
    EXPECT_THAT(after(13s), ElementsAre("micdenied", "lost_sync"));
    EXPECT_TRUE(hub.isInLostSync());
}

TEST_F(WatermarkManagerTest, ResetBeginsAgainWithTheSameOffset) {
    hub.init();
    run.device().hear(56, 130s);
    after(1s);
    hub.reset();
    // The mark's clock stood at 130 and a second has passed; with the offset of -120 that makes
    // 11. Had the reset dropped the offset, this would be 131.
    EXPECT_THAT(after(1s), ElementsAre("first_sync", "content_found 56.0", "time_first 11.0"));
}

TEST_F(WatermarkManagerTest, OnlyAnotherDelegateOrTheExitEndsDetection) {
    hub.init();
    // Setting the delegate that is already there must not interrupt it.
    hub.setDelegate(hub.delegate());
    EXPECT_TRUE(hub.isDetecting());

    const auto first = hub.delegate();
    hub.setDelegate(make<lv::LumivaneWatermarkDelegate>());
    // A second `init` does not start the new delegate; that takes the `startDetection` below.
    hub.init();
    EXPECT_FALSE(first->isDetecting());
    EXPECT_FALSE(hub.isDetecting());

    hub.startDetection(10, 10);
    run.device().status("syncFirst", "");
    EXPECT_THAT(after(0.1s), ElementsAre("first_sync"));

    // Once the exit is requested, a status that still arrives must produce no event.
    application().requestExit();
    run.device().status("syncLost", "");
    EXPECT_THAT(after(0.1s), IsEmpty());
}

TEST(LumivaneWatermark, EditsTheDetectorsTable) {
    test::TestRun run;
    const auto wm = make<lv::LumivaneWatermark>();
    wm->startDetection();
    wm->loadEventsFromXML(R"(<events><event id="a" type="moved" begin="1" end="2"/>
                                     <event id="b" type="deleted" begin="1" end="9"/></events>)");
    // Moves a from 1 to 3. With b deleted and a nameless event added from 2 to 3, the table now
    // has starts at 2 and 3 and none at 1.
    wm->updateEvent("a", "moved", 3, 4.5);
    wm->DeleteEvent("b");
    wm->CreateEvent("nameless", 2, 3);
    // The clock begins at 0 and five seconds take it past both starts and both ends.
    run.device().hear(1, 0s);
    run.wait(5s);

    EXPECT_EQ(run.count("@status xmlLoaded"), 1);
    EXPECT_EQ(run.count("@status eventStart"), 2);
    // The moved event is the later of the two, so it is the one read here.
    const lv::EventData last = wm->readEvent();
    EXPECT_EQ(std::tie(last.eventType, last.startTime, last.endTime), std::tuple("moved", 3, 4.5));
    EXPECT_THROW(wm->loadEventsFromXMLFile(run.documents() / "none.xml"), std::runtime_error);
}

}  // namespace
