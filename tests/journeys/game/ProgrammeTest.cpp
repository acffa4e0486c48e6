#include <fmt/format.h>
#include <gmock/gmock.h>

#include <numeric>

#include "journeys/game/GameJourney.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Text.h"
#include "support/RunCommand.h"
#include "support/TestRun.h"

namespace test {
namespace {

using testing::HasSubstr;

constexpr int EPISODE = GameJourney::TABLE_EPISODE;
constexpr int BEST_STUDIO_TOTAL = 35;

/// What ./run plays where there is no display: the built sound file, the real detector and the scripted viewer.
TEST(ProgrammeTest, TheViewerPlaysAlongWithTheMarkedSound) {
    const std::filesystem::path scripts = JOURNEY_SCRIPTS;
    const std::string script =
        platform::replaceAll(platform::readFile(scripts / "viewer.drive").value(), "\nshot ", "\n# ");
    const std::size_t results = script.find("# Results");
    GameJourney game({.listen = builtApplicationFolder() / "programmes/ep56.mp3"});

    game.run(script.substr(0, results) + "wait 1");
    const auto progress = game.progress(EPISODE);
    EXPECT_EQ(column(progress[0]["answers"], "/isCorrect"), "[true, true, true, false]"_json);
    EXPECT_EQ(column(progress[2]["answers"], "/answer"), R"(["answer_a", "answer_true", "answer_c", null])"_json);
    // The years are drawn by lot.
    const auto years = column(progress, "/player/yearSphereScore").get<std::vector<int>>();
    const int total = std::reduce(years.begin(), years.end());

    game.run(script.substr(results));
    const auto summary = game.summary(EPISODE);
    EXPECT_EQ(column(summary["rounds"], "/points"), "[3, 1, 2, 1, 4, 0, 1]"_json);
    EXPECT_EQ(column(summary["rounds"], "/yearSphere"), "[3, 9, -1, 5, 11, -1, 8]"_json);
    EXPECT_EQ(summary["totalYearSpheres"], 5);
    EXPECT_EQ(summary["wonPrize"], total >= BEST_STUDIO_TOTAL);
    EXPECT_EQ(game.progress(EPISODE), "[]"_json);
    EXPECT_EQ(game.count("WM Lost sync") + game.count("WM timeshift"), 0);

    const auto trace = game.documents() / "trace.txt";
    putFile(trace, fmt::format("{}\n", fmt::join(game.lines(), "\n")));
    const std::string report = runCommand({"awk", "-f", scripts / "viewer.awk", trace}).output;
    EXPECT_THAT(report, HasSubstr("Round 3: 2 of 4 right (best in the studio: 3), no Year Sphere\n"
                                  "Round 4: predicted rightly, a Year Sphere"));
    EXPECT_THAT(report, HasSubstr("Round 6: predicted wrongly, no Year Sphere\n"));
    EXPECT_THAT(report, HasSubstr(fmt::format(", with {} (best in the studio: {})\n", total, BEST_STUDIO_TOTAL)));
}

}  // namespace
}  // namespace test
