/*
 * Drives the analytics singleton with the built-in settings and looks at what it hands on: the
 * labels on ApplicationTag, the beacons a Collector receives, and the outbox where beacons wait.
 * The tests that read the collector first run until the outbox is empty, since beacons arrive some
 * time after the call that made them.
 */
#include "core/QMAnalytics.h"

#include "app/BuiltInSettings.h"
#include "platform/measure/ApplicationTag.h"
#include "platform/scene/Stage.h"
#include "support/Collector.h"
#include "support/TestRun.h"

namespace qm {
namespace {

using namespace platform;
using test::Carries;

TEST(QMAnalyticsTest, LabelsTheDeviceByWhatItReports) {
    // Only the first of each separator is replaced: 8.4.1 becomes 8_4.1, and Abc-D.e f-g.h,i
    // becomes abc_d_e_f-g.h_i. The last case gives no os and is labelled linux.
    const std::pair<DeviceFacts, test::Beacon> cases[] = {
        {{.os = "iPhone OS 8.4.1 iPad4,1", .manufacturer = "Some iOS"},
         {{"device_detail", "iphone_os 8_4.1 ipad4_1"},
          {"device_brand", "ios"},
          {"device_os", "8_4.1"},
          {"device_model", "ipad4_1"}}},
        {{.os = "iPhone OS 9", .manufacturer = "iOS"}, {{"device_os", "9"}, {"device_model", ""}}},
        {{.model = " Abc-D.e f-g.h,i ", .osVersion = "5.1"},
         {{"device_detail", "linux"}, {"device_brand", ""}, {"device_os", "5_1"}, {"device_model", "abc_d_e_f-g.h_i"}}},
    };
    for (const auto& [facts, labels] : cases) {
        const test::TestRun run(builtInSettings(), {.facts = facts});
        QMAnalytics::inst().init(&NativeStage::inst());
        EXPECT_THAT(ApplicationTag::inst().labels(), Carries(labels));
    }
}

TEST(QMAnalyticsTest, DropsWhatCannotBeReportedAndSendsTheRest) {
    const test::Collector collector;
    test::TestRun run(collector.receiving(builtInSettings()));
    auto& analytics = QMAnalytics::inst();

    // Calls made before init are dropped, not kept for later.
    analytics.logEvent("early");
    analytics.appBackgrounded();
    analytics.init(&NativeStage::inst());
    // init reports a foreground by itself, so this adds no second one.
    analytics.appForgrounded();
    analytics.logAction("sound", "off");
    analytics.logEvent(std::nullopt);
    analytics.logEvent("play", "x", {{"episode_id", std::optional<int>()}, {"position", 2.0}});
    run.until([] { return ApplicationTag::inst().outbox().waiting() == 0; });

    EXPECT_THAT(
        collector.beacons(),
        testing::ElementsAre(
            Carries({{"m_type", "foreground"}}),
            Carries({{"name", "krtv.zv_quag_marsh.playalong.play.x.page"}, {"episode_id", ""}, {"position", "2"}})));
    EXPECT_EQ(run.count("[object QMAnalytics] LOG "), 1);
}

TEST(QMAnalyticsTest, WhatWaitedOutAnOutageDoesNotArriveOnceTheSwitchIsOff) {
    test::Collector collector;
    test::TestRun run(collector.receiving(builtInSettings()));
    collector.stop();
    QMAnalytics::inst().init(&NativeStage::inst());
    QMAnalytics::inst().logEvent("play");
    QMAnalytics::inst().logAction("sound", "off");
    QMAnalytics::inst().appBackgrounded();
    QMAnalytics::inst().setIsActive(false);
    // Switching off removes the waiting play event. The foreground and background beacons stay and
    // go out after the restart, ahead of the foreground that the new init adds.
    EXPECT_EQ(ApplicationTag::inst().outbox().waiting(), 2U);

    run.restart();
    collector.start();
    QMAnalytics::inst().init(&NativeStage::inst());
    run.until([] { return ApplicationTag::inst().outbox().waiting() == 0; });

    EXPECT_THAT(collector.values("m_type"), testing::ElementsAre("foreground", "background", "foreground"));
}

}  // namespace
}  // namespace qm
