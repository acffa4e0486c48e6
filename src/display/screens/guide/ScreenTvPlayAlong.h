#pragma once

#include "display/screens/AbstractScreen.h"

namespace qm {

class ScreenTvPlayAlong : public AbstractScreen {
public:
    ScreenTvPlayAlong() : AbstractScreen("tvPlayAlong") {}
};

}  // namespace qm
