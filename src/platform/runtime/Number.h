#pragma once

#include <optional>
#include <string_view>

namespace platform {

/// A finite decimal number with any white space around it. Blank text reads as 0, and anything else as NaN.
double readNumber(std::string_view text);

/// Decimal digits, perhaps after a minus sign, and nothing else. None also for a number that no `int` holds.
std::optional<int> readInteger(std::string_view text);

}  // namespace platform
