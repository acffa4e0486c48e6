#pragma once

#include <string_view>

namespace platform {

/// A finite decimal number with any white space around it. Blank text reads as 0, and anything else as NaN.
double readNumber(std::string_view text);

}  // namespace platform
