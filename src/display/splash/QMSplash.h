#pragma once

#include <string_view>

namespace qm {

// The splash pictures, under the folder of shipped assets.

struct QMSplash1x {
    static constexpr std::string_view Background = "splash/x1/splash.png";
};

struct QMSplash2x {
    static constexpr std::string_view Background = "splash/x2/splash.png";
};

}  // namespace qm
