#include "platform/measure/ApplicationTag.h"

#include "platform/runtime/Files.h"
#include "support/Collector.h"
#include "support/TestRun.h"

namespace platform {
namespace {

using test::Carries;
using testing::ElementsAre;
using testing::IsEmpty;

class ApplicationTagTest : public testing::Test {
protected:
    static ApplicationTag& tag() { return ApplicationTag::inst(); }
    static Outbox& outbox() { return tag().outbox(); }

    static void view(std::initializer_list<const char*> pages) {
        for (const char* page : pages) {
            tag().view({{"page", page}});
        }
    }

    void untilWaiting(std::size_t count) {
        ASSERT_TRUE(run.until([count] { return outbox().waiting() == count; }, 120s));
    }
    std::vector<std::string> pages() const { return collector.values("page"); }

    test::Collector collector;
    test::TestRun run{collector.receiving()};
};

TEST_F(ApplicationTagTest, SendsPersistentAndOwnLabelsUnharmed) {
    tag().setLabels({{"kept", "1"}, {"replaced", "old"}, {"removed", "x"}});
    tag().setLabel("removed", "");
    tag().view({{"replaced", "a&b=c #?+%é\n"}});
    tag().hidden();
    untilWaiting(0);

    EXPECT_THAT(
        collector.beacons(),
        ElementsAre(Carries({{"m_type", "view"}, {"kept", "1"}, {"replaced", "a&b=c #?+%é\n"}, {"removed", ""}}),
                    Carries({{"m_type", "hidden"}, {"replaced", "old"}})));
}

TEST_F(ApplicationTagTest, AnOutageAcrossARestartLosesAndRepeatsNothing) {
    view({"before"});
    untilWaiting(0);
    collector.stop();
    std::vector<std::string> expected{"before"};
    for (int page = 0; page < MeasurementCache::BATCH_SIZE + 5; ++page) {
        view({expected.emplace_back(std::to_string(page)).c_str()});
    }
    run.wait(20s);
    run.restart();
    view({"still down"});
    run.wait(1s);

    collector.start();
    untilWaiting(0);  // by the retry alone
    run.restart();
    view({"after"});
    untilWaiting(0);

    expected.insert(expected.end(), {"still down", "after"});
    EXPECT_EQ(pages(), expected);
    const auto ids = collector.values("m_id");
    EXPECT_EQ(std::set(ids.begin(), ids.end()).size(), ids.size());
    EXPECT_THAT(collector.values("m_visitor"), testing::Each(tag().getVisitorID()));
}

TEST_F(ApplicationTagTest, RetriesAfterAServerErrorButDropsWhatIsRefusedForGood) {
    collector.restart("location /p { return 503; }");
    view({"a"});
    run.until([&] { return !pages().empty(); });
    run.wait(1s);
    collector.restart("location /p { if ($arg_page = bad) { return 400; } return 204; }");
    view({"bad", "b"});
    untilWaiting(0);

    EXPECT_THAT(pages(), ElementsAre("a", "a", "bad", "b"));
}

TEST_F(ApplicationTagTest, ASilentCollectorHoldsUpNeitherFramesNorTheExit) {
    collector.stall();
    const auto start = std::chrono::steady_clock::now();
    view({"a"});
    run.frames(5);
    run.restart();

    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);  // a request waits 15
    EXPECT_EQ(outbox().waiting(), 1U);
}

TEST_F(ApplicationTagTest, TheTransmissionModesHoldBackNewAndCachedMeasurements) {
    outbox().allowLiveTransmission(TransmissionMode::NEVER);
    outbox().allowOfflineTransmission(TransmissionMode::NEVER);
    view({"cached"});
    run.wait(2min);
    EXPECT_THAT(pages(), IsEmpty());

    outbox().allowLiveTransmission(TransmissionMode::DEFAULT);
    view({"live"});
    untilWaiting(1);
    outbox().flush();
    untilWaiting(0);

    outbox().allowLiveTransmission(TransmissionMode::NEVER);
    view({"first"});
    outbox().allowLiveTransmission(TransmissionMode::DEFAULT);
    outbox().allowOfflineTransmission(TransmissionMode::DEFAULT);
    view({"second"});
    untilWaiting(0);
    EXPECT_THAT(pages(), ElementsAre("live", "cached", "first", "second"));
}

TEST_F(ApplicationTagTest, TheCacheIsBoundedAndPassesOverStaleAndDamagedLines) {
    outbox().limits.maxMeasurements = 2;
    outbox().allowLiveTransmission(TransmissionMode::NEVER);
    view({"dropped", "a", "b"});
    run.restart();
    const auto file = run.documents() / "measurements/application/0.batch";
    const auto now = std::to_string(measurementTime());
    ASSERT_FALSE(replaceFile(file, "0 5 page=stale\n" + readFile(file).value() + "junk\n3 " + now + " page=x#y\n-4 " +
                                       now + " page=negative\n99 " + now + " page=misplaced\n"));

    outbox().flush();
    untilWaiting(0);
    EXPECT_THAT(pages(), ElementsAre("a", "b"));
}

TEST_F(ApplicationTagTest, KeepsAliveOnlyWhileInUse) {
    tag().setKeepAliveEnabled(true);
    tag().onUxInactive();
    tag().onEnterForeground();
    run.wait(2s);
    tag().onExitForeground();
    run.wait(30min);
    tag().onUxActive();
    run.wait(30min);
    untilWaiting(0);

    EXPECT_THAT(collector.values("m_type"), ElementsAre("foreground", "background", "keep-alive"));
    EXPECT_THAT(collector.values("m_foreground_ms"), ElementsAre("2000"));
}

}  // namespace
}  // namespace platform
