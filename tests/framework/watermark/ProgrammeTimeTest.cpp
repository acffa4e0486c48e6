/*
 * Pins down how programme times are read from text and written back.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "framework/watermark/ProgrammeTime.h"

namespace {

TEST(ProgrammeTime, ReadsText) {
    // The fourth field is padded to three digits and read as milliseconds: 5 gives 500, 05 gives
    // 50, and 1234 adds 1.234 s. Left empty it counts as 0, and a fifth field is ignored.
    const std::pair<const char*, double> cases[] = {
        {"00:01:02:5", 62.5},     {"00:01:02:05", 62.05}, {"01:00:00:000", 3600}, {"00:00:15", 15},
        {"00:00:01:1234", 2.234}, {"0: 1 :2::9", 62},     {"00:15", NAN},         {"", NAN},
        {"00:1x:00", NAN},        {"00:00:01:x", NAN},    {"00:00:inf", NAN},
    };
    for (const auto& [text, seconds] : cases) {
        EXPECT_THAT(lv::parseProgrammeTime(text), testing::NanSensitiveDoubleNear(seconds, 1e-9)) << text;
    }
}

TEST(ProgrammeTime, WritesWholeMilliseconds) {
    EXPECT_EQ(lv::formatProgrammeTime(75.5), "00:01:15:500");
    // Rounding to 6000 ms has to carry into the seconds.
    EXPECT_EQ(lv::formatProgrammeTime(5.9996), "00:00:06:000");
    EXPECT_EQ(lv::formatProgrammeTime(360'000), "100:00:00:000");
}

}  // namespace
