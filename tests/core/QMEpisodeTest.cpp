/*
 * Draws 20,000 years, checks the range of each, and compares the share of years BC with the
 * expected one.
 */
#include "core/QMEpisode.h"

#include <gtest/gtest.h>

#include "support/TestRun.h"

namespace qm {
namespace {

TEST(QMEpisodeTest, DrawsYearsADAndSomeMillenniaBCButNeverZero) {
    constexpr int DRAWS = 20000;
    const test::TestRun run;
    int yearsBC = 0;
    for (int draw = 0; draw < DRAWS; ++draw) {
        const int year = QMEpisode::drawYear();
        ASSERT_TRUE((year > 0 && year <= 2015) || (year < 0 && year >= -25000 && year % 1000 == 0)) << year;
        yearsBC += year < 0 ? 1 : 0;
    }
    // 20,000 * 0.144 = 2880 are expected, give or take 200, about four standard deviations.
    EXPECT_NEAR(yearsBC, DRAWS * 0.144, DRAWS * 0.01);
}

}  // namespace
}  // namespace qm
