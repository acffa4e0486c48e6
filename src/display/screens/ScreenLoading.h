#pragma once

#include "display/screens/AbstractScreen.h"

namespace qm {

class ScreenLoading : public CoreScreen {
public:
    static constexpr std::string_view STATE_FIRST_LAUNCH = "state_first_launch";
    static constexpr std::string_view STATE_STATIC_LOAD = "state_static_load";
};

}  // namespace qm
