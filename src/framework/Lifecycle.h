#pragma once

#include <string_view>

namespace lv {

/// The events that the root of the display list sends, bubbling, to its shell.
struct Lifecycle {
    static constexpr std::string_view APP_INITED = "appInited";
    static constexpr std::string_view APP_STARTUP_COMPLETE = "appStartupComplete";
    static constexpr std::string_view APP_EXITING = "appExiting";
    static constexpr std::string_view APP_ACTIVATED = "appActivated";
    static constexpr std::string_view APP_DEACTIVATING = "appDeactivating";
};

}  // namespace lv
