#pragma once

#include <filesystem>
#include <string>

#include "platform/runtime/Run.h"

namespace lv {

/// The framework's full-screen background at one scale. In an asset store it is the texture "LumivaneBackground".
template <int SCALE>
struct LumivaneBackgroundAt {
    static std::filesystem::path LumivaneBackground() {
        return platform::applicationFolder() / "assets/launcher" / ("x" + std::to_string(SCALE)) /
               "LumivaneBackground.png";
    }
};

using LumivaneBackground1x = LumivaneBackgroundAt<1>;
using LumivaneBackground2x = LumivaneBackgroundAt<2>;

}  // namespace lv
