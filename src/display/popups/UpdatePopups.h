#pragma once

#include "display/popups/AbstractPopup.h"

namespace qm {

class PopupErrorGlobalMissing : public AbstractPopup {
public:
    PopupErrorGlobalMissing() : AbstractPopup(TYPE_INFO) {}
    static bool OPEN() { return false; }
};

}  // namespace qm
