#pragma once

#include <string>

namespace qm {

/// The number's text with zeros in front until it is at least `width` long.
inline std::string zeroPad(long long number, std::size_t width) {
    const std::string text = std::to_string(number);
    return std::string(width - std::min(width, text.size()), '0') + text;
}

}  // namespace qm
