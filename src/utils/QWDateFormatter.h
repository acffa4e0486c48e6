#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Time.h"
#include "utils/QWStringFormatter.h"

namespace qm {

/// Reads dates written in any of the common English ways, and writes them through a pattern, both in local time.
class QWDateFormatter {
public:
    using Date = platform::WallTime;
    using DayNames = std::array<std::string, 7>;
    using MonthNames = std::array<std::string, 12>;
    using TimeOfDay = std::array<std::string, 2>;

    static constexpr std::string_view VALID_PATTERN_CHARS = "Y,M,D,A,E,H,J,K,L,N,S,Q";
    static constexpr std::string_view DEFAULT_FORMAT = "YYYY-MM-DD HH:NN:SS";

    QWDateFormatter() = delete;

    /// None when the text is no date. A time zone in the text is ignored, and `format` is only recorded.
    static std::optional<Date> parseDateString(std::string_view text, std::string_view format = DEFAULT_FORMAT);

    /// Y year, M month, D day, E weekday, A am or pm, H 1-24, J 0-23, K 0-11, L 1-12, N minutes, S seconds and
    /// Q milliseconds, each as wide as its run. Empty when the format has no such letter, or one in two runs.
    static std::string format(Date date, std::string_view format);
    static std::string format(std::string_view text, std::string_view format);
    static std::string extractTokenDate(Date date, const TokenRun& run);

    static const DayNames& dayNamesLong();
    static const DayNames& dayNamesShort();
    static const MonthNames& monthNamesLong();
    static const MonthNames& monthNamesShort();
    static const TimeOfDay& timeOfDay();
    static void setDayNamesLong(DayNames names);
    static void setDayNamesShort(DayNames names);
    static void setMonthNamesLong(MonthNames names);
    static void setMonthNamesShort(MonthNames names);
    /// None restores "am" and "pm".
    static void setTimeOfDay(std::optional<TimeOfDay> words);

    /// The words that the parser knows: the long month names, then the two times of day.
    static std::vector<std::string> defaultStringKey();
    /// The format of the latest call.
    static const std::string& formatString();
};

}  // namespace qm
