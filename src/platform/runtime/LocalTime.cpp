/*
 * Converts between wall-clock time and calendar fields through the C library, in whatever time
 * zone the device has at the moment of the call.
 */
#include "platform/runtime/LocalTime.h"

#include <ctime>

namespace platform {
namespace {

constexpr int FIRST_YEAR = 1900;

}  // namespace

LocalTime toLocalTime(WallTime time) {
    // Rounds down, so that half a second before the epoch is second -1 and not 0.
    const std::time_t seconds = std::chrono::floor<std::chrono::seconds>(time).time_since_epoch().count();
    std::tm fields{};
    ::tzset();
    ::localtime_r(&seconds, &fields);
    return {.year = fields.tm_year + FIRST_YEAR,
            .month = fields.tm_mon + 1,
            .day = fields.tm_mday,
            .hour = fields.tm_hour,
            .minute = fields.tm_min,
            .second = fields.tm_sec,
            .weekday = fields.tm_wday};
}

WallTime toWallTime(const LocalTime& time) {
    std::tm fields{};
    fields.tm_year = time.year - FIRST_YEAR;
    fields.tm_mon = time.month - 1;
    fields.tm_mday = time.day;
    fields.tm_hour = time.hour;
    fields.tm_min = time.minute;
    fields.tm_sec = time.second;
    // Leaves it to the C library whether summer time holds on that date.
    fields.tm_isdst = -1;
    return WallTime(std::chrono::seconds(std::mktime(&fields)));
}

}  // namespace platform
