/*
 * Runs tables of date texts and output patterns through QWDateFormatter, covering what it reads,
 * what it refuses, what it writes and how the replaceable words for morning and evening take part
 * in both directions.
 */
#include "utils/QWDateFormatter.h"

#include <gtest/gtest.h>

#include "support/TestRun.h"

namespace qm {
namespace {

TEST(QWDateFormatterTest, ReadsDates) {
    const test::TestRun run;
    // Minutes a little past 59 carry into the hour, so 10:65 reads as 11:05, while 10:75 loses its
    // minutes and reads as 10:00. An offset such as gmt+0100 does not shift the hour.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"2016-04-22 10:00:00", "2016-04-22 10:00:00"},
        {"2016-04-22", "2016-04-22 00:00:00"},
        {"2016-04-22 10:65:00", "2016-04-22 11:05:00"},
        {"2016-04-22 10:75:00", "2016-04-22 10:00:00"},
        {"2016-04-22 05:30:00 pm", "2016-04-22 17:30:00"},
        {"2016-04-22 12:15:00 AM", "2016-04-22 00:15:00"},
        {"2016-04-22 12:15:00 pm", "2016-04-22 12:15:00"},
        {"Sep 22 2016 5:30 PM", "2016-09-22 17:30:00"},
        {"Fri Apr 22 10:00:00 gmt+0100 2016", "2016-04-22 10:00:00"},
        {"04/22/16", "2016-04-22 00:00:00"},
        {"99-12-31", "1999-12-31 00:00:00"},
        {"9999-12-31", "9999-12-31 00:00:00"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(QWDateFormatter::format(text, "YYYY-MM-DD JJ:NN:SS"), expected) << text;
    }
    // An impossible day or month is refused, not rolled over into the next one.
    for (const auto* text : {"", "soon", "2016-02-30 10:00:00", "2016-13-01", "2016-04-22 24:00:00", "22/04/2016",
                             "0/5/2016", "Sept 22 2016", "99999999999999999999-01-01"}) {
        EXPECT_FALSE(QWDateFormatter::parseDateString(text)) << text;
    }
}

TEST(QWDateFormatterTest, WritesPatterns) {
    const test::TestRun run;
    // Midnight tells the hour letters apart: HH writes 24, KK writes 00 and LL writes 12. The last
    // two patterns are refused as a whole and give empty text.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"EEEE, D MMMM YY", "Friday, 22 April 16"},
        {"EEE MMM YYYYY", "Fri Apr 02016"},
        {"at HH:NN:SS.QQQ sharp", "at 24:05:00.000 sharp"},
        {"E KK LL A", "5 00 12 am"},
        {"YYYY-MM-YY", ""},
        {"hh:nn,", ""},
    };
    for (const auto& [pattern, expected] : cases) {
        EXPECT_EQ(QWDateFormatter::format("2016-04-22 00:05:00", pattern), expected) << pattern;
    }
}

TEST(QWDateFormatterTest, ReplacedWordsSteerBothDirections) {
    const test::TestRun run;
    QWDateFormatter::setTimeOfDay(QWDateFormatter::TimeOfDay{"morning", "evening"});
    EXPECT_EQ(QWDateFormatter::format("2016-04-22 5:30 eve", "J A"), "17 evening");
    // Without the replaced words "eve" no longer means the evening, so 5:30 stays at hour 5.
    QWDateFormatter::setTimeOfDay(std::nullopt);
    EXPECT_EQ(QWDateFormatter::format("2016-04-22 5:30 eve", "J A"), "5 am");
}

}  // namespace
}  // namespace qm
