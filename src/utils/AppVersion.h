#pragma once

#include <compare>
#include <string_view>

namespace qm {

struct AppVersion {
    int major = 0;
    int minor = 0;
    int build = 0;

    /// Reads "major.minor.build". A field that is missing or no number counts as 0.
    static AppVersion parse(std::string_view text);

    auto operator<=>(const AppVersion&) const = default;
};

}  // namespace qm
