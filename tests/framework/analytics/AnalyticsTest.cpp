/*
 * Sends reports through the static `Analytics` calls and reads back the lines that `TraceDelegate`
 * writes. One test fixes the wording of a line, the other which delegates are reached.
 */
#include "framework/analytics/Analytics.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "framework/analytics/TraceDelegate.h"
#include "support/TestRun.h"

namespace lv {
namespace {

using testing::ElementsAre;

TEST(AnalyticsTest, TheTraceDelegateWritesOneLineForEachReport) {
    const test::TestRun run;
    const nlohmann::json properties{{"OS", "x"}};
    Analytics::addDelegate(std::make_shared<TraceDelegate>());

    // `{1}` has no argument and stays as it is.
    Analytics::logDetail("a {0} b {1}", "x");
    // Places are filled in turn, also within text just put in: `{0}` becomes `{1}`, which then
    // becomes 2.5.
    Analytics::logInfo("{0}", "{1}", 2.5);
    Analytics::logError(std::runtime_error("boom"));
    Analytics::logError(std::runtime_error("boom"), "bad {0}", 1);
    Analytics::logError("E42", "bad");
    Analytics::logError("E42");
    Analytics::logEvent("App-Launched", &properties);

    EXPECT_THAT(run.lines(),
                ElementsAre("[Detail] a x b {1}", "[Info] 2.5", "[Error] Error: boom", "[Error] Error: bad 1",
                            "[Error] E42: bad", "[Error] E42", R"([Event] App-Launched: {"OS":"x"})"));
}

TEST(AnalyticsTest, AReportReachesEachRegisteredDelegateOnceUnlessItsLevelIsOff) {
    const test::TestRun run;
    const auto first = std::make_shared<TraceDelegate>();
    const auto second = std::make_shared<TraceDelegate>();
    Analytics::logWarning("nobody");
    // The repeated and the empty delegate add nothing: the next warning gives two lines, not
    // three.
    for (const auto& delegate : {first, first, second, {}}) {
        Analytics::addDelegate(delegate);
    }
    Analytics::logWarning("both");
    second->setWarningEnabled(false);
    Analytics::logWarning("first");
    Analytics::setInfoEnabled(false);
    Analytics::logInfo("nobody");
    Analytics::removeDelegate(first);
    // The first delegate is gone and the second still has its warnings off.
    Analytics::logWarning("nobody");

    EXPECT_THAT(run.lines(), ElementsAre("[Warning] both", "[Warning] both", "[Warning] first"));
}

}  // namespace
}  // namespace lv
