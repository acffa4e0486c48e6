/*
 * Splits a version text at its dots and turns the first three fields into numbers.
 */
#include "utils/Version.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Number.h"

namespace qm {

Version Version::parse(std::string_view text) {
    const auto nextField = [&text] {
        const std::string_view field = text.substr(0, text.find('.'));
        text.remove_prefix(std::min(field.size() + 1, text.size()));
        const double number = platform::readNumber(field);
        // Clamped first, because converting a double outside the range of int is undefined.
        return std::isnan(number) ? 0 : static_cast<int>(std::clamp(number, -2e9, 2e9));
    };
    // Braces evaluate from left to right, which the consuming lambda needs: "1.2" gives 1, 2 and
    // 0.
    return {nextField(), nextField(), nextField()};
}

}  // namespace qm
