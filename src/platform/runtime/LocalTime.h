#pragma once

#include "platform/runtime/Time.h"

namespace platform {

/// What the calendar and the clock say in the device's time zone.
struct LocalTime {
    int year = 1970;
    /// 1 is January.
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    /// 0 is Sunday.
    int weekday = 4;
};

LocalTime toLocalTime(WallTime time);

/// A field beyond its range carries over into the next; the weekday is not read.
WallTime toWallTime(const LocalTime& time);

}  // namespace platform
