/*
 * Turns colon-separated programme time into seconds and back, with NaN standing for text that is
 * no such time.
 */
#include "platform/detector/ProgrammeTime.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/runtime/Number.h"

namespace platform {

namespace {

constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

// Pads on the right to three digits, so "25" reads as 250 ms; a missing field arrives empty and
// reads as 000.
double readFraction(std::string_view field) {
    std::string digits(field);
    digits.resize(std::max<std::size_t>(digits.size(), 3), '0');
    return readNumber(digits) / 1000;
}

}  // namespace

double parseProgrammeTime(std::string_view text) {
    if (std::ranges::count(text, ':') < 2) {
        return NOT_A_NUMBER;
    }
    std::array<std::string_view, 4> fields;
    for (std::string_view& field : fields) {
        field = text.substr(0, text.find(':'));
        // The last field has no colon after it, so the minimum keeps the cut within the text;
        // fields beyond it come out empty.
        text.remove_prefix(std::min(field.size() + 1, text.size()));
    }
    return readNumber(fields[0]) * 3600 + readNumber(fields[1]) * 60 + readNumber(fields[2]) + readFraction(fields[3]);
}

std::string formatProgrammeTime(double seconds) {
    // Rounding before the split lets a carry reach the higher fields: 59.9996 s becomes 60000 ms
    // and "00:01:00:000".
    const long long ms = std::llround(seconds * 1000);
    return fmt::format("{:02}:{:02}:{:02}:{:03}", ms / 3'600'000, ms / 60'000 % 60, ms / 1000 % 60, ms % 1000);
}

}  // namespace platform
