#pragma once

#include "display/screens/AbstractScreen.h"

namespace qm {

class ScreenHowToPlay : public AbstractScreen {
public:
    ScreenHowToPlay() : AbstractScreen("howToPlay") {}
};

}  // namespace qm
