#pragma once

#include "display/popups/AbstractPopup.h"

namespace qm {

class PopupErrorGlobalMissing : public AbstractPopup {
public:
    PopupErrorGlobalMissing() : AbstractPopup(TYPE_INFO) {}
    static bool OPEN() { return false; }
};

class PopupUpdateEpisodes : public AbstractPopup {
public:
    PopupUpdateEpisodes() : AbstractPopup(TYPE_UPDATE) {}
};

class PopupErrorEpisodesMissing : public AbstractPopup {
public:
    PopupErrorEpisodesMissing() : AbstractPopup(TYPE_ERROR) {}
};

}  // namespace qm
