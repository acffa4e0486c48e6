#pragma once

#include <pugixml.hpp>

#include "display/components/SyncSpinner.h"
#include "platform/scene/TextField.h"

namespace qm {

/// The panel that tells how sync stands, centred on its origin. From `listening` it moves on by itself, through
/// `stillListening` and `noShow`, to the sync-unavailable popup 20 s later, unless it is connected or disposed first.
class SyncAlert : public Sprite {
public:
    SyncAlert() : SyncAlert("listenSync") {}

    void listening();
    void stillListening();
    void noShow();
    void connected();

protected:
    /// `copySection` names an element of `QMGlobals::COPY`.
    explicit SyncAlert(const char* copySection);

    /// Shows the texts of one `state` element beside the turning badge, with no step pending.
    void showSearching(const char* state);
    void killDelayedCalls() { _nextStep.cancel(); }
    void showError();

private:
    void showTexts(const char* state);

    pugi::xml_node _copy;
    Ref<SyncSpinner> _spinner;
    Ref<TextField> _title;
    Ref<TextField> _subTitle;
    Handle _nextStep;
};

/// The same panel with the lost-sync texts, which stay.
class SyncDropped : public SyncAlert {
public:
    SyncDropped() : SyncAlert("connectivity") {}

    void droppedSync() { showSearching("droppedSync"); }
    void noSync() { showSearching("noSync"); }
};

}  // namespace qm
