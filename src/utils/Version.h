#pragma once

#include <compare>
#include <string_view>

namespace qm {

struct Version {
    int major = 0;
    int minor = 0;
    int build = 0;

    /// Reads "major.minor.build". A field that is missing or no number counts as 0.
    static Version parse(std::string_view text);

    auto operator<=>(const Version&) const = default;
};

}  // namespace qm
