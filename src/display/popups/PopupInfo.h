#pragma once

#include "display/popups/AbstractPopup.h"

namespace qm {

class PopupInfoMenu : public AbstractPopup {
public:
    PopupInfoMenu() : AbstractPopup(TYPE_INFO) {}
    static bool OPEN() { return false; }
};

}  // namespace qm
