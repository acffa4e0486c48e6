#pragma once

#include <string>
#include <string_view>

namespace platform {

/// Seconds of "HH:MM:SS" or "HH:MM:SS:mmm"; NaN with fewer than three fields or a field that is no number.
/// A fourth field of one or two digits is a fraction: "5" is 500 ms and "05" is 50 ms.
double parseProgrammeTime(std::string_view text);

/// "HH:MM:SS:mmm" for a time of 0 s or more, to the nearest millisecond.
std::string formatProgrammeTime(double seconds);

}  // namespace platform
