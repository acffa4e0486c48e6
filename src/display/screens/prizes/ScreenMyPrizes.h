#pragma once

#include "display/screens/AbstractScreen.h"

namespace qm {

class ScreenMyPrizes : public AbstractScreen {
public:
    ScreenMyPrizes() : AbstractScreen("myPrizes") {}
};

}  // namespace qm
