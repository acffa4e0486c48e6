/*
 * Reads numbers with `std::from_chars`, which ignores the locale, and accepts a text only when all
 * of it was used up.
 */
#include "platform/runtime/Number.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/runtime/Text.h"

namespace platform {
namespace {

template <class Number>
std::optional<Number> readWhole(std::string_view text) {
    Number value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? std::optional(value) : std::nullopt;
}

}  // namespace

double readNumber(std::string_view text) {
    text = trimmed(text);
    if (text.empty()) {
        return 0;
    }
    // `from_chars` takes no plus sign, so "+5" loses it and reads as 5, while "+-5" keeps it and
    // gives NaN.
    if (text.starts_with('+') && !text.starts_with("+-")) {
        text.remove_prefix(1);
    }
    const auto value = readWhole<double>(text);
    // "inf" is also a number to `from_chars`, but not here.
    return value && std::isfinite(*value) ? *value : std::numeric_limits<double>::quiet_NaN();
}

std::optional<int> readInteger(std::string_view text) {
    return readWhole<int>(text);
}

}  // namespace platform
