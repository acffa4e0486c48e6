#pragma once

#include "display/screens/AbstractScreen.h"

namespace qm {

class ScreenGame : public CoreScreen {
public:
    static constexpr std::string_view CLASS_ID = "game";

    ScreenGame() : CoreScreen(CLASS_ID) {}
};

}  // namespace qm
