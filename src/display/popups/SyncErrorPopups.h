#pragma once

#include "display/popups/AbstractPopup.h"

namespace qm {

class PopupErrorMicrophone : public AbstractPopup {
public:
    PopupErrorMicrophone() : AbstractPopup(TYPE_INFO) {}
    static bool OPEN() { return false; }
};

class PopupErrorSyncFailed : public AbstractPopup {
public:
    PopupErrorSyncFailed() : AbstractPopup(TYPE_ERROR) {}
};

}  // namespace qm
