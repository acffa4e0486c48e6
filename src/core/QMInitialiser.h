#pragma once

#include "core/Prelude.h"
#include "platform/runtime/Run.h"
#include "platform/scene/Touch.h"

namespace qm {

class AbstractPopup;

/// Tells the user, one notice at a time, what they must know before the app listens for the programme. When no
/// notice is left, it brings the top bar back, arms the hidden update gesture and starts the sync controller.
class QMInitialiser : public Object, public Singleton<QMInitialiser> {
public:
    QMInitialiser();

    /// Checks in one second. The chain goes on by itself only after a notice that the user dragged away.
    void show();

private:
    void check();

    /// The first notice that is due and that the manager accepts, or null. Each is asked for once in a run.
    Ref<AbstractPopup> offerNotice();

    /// A finger held in the top left corner offers a content update.
    void watchCorner(const Touch& touch);

    bool _displayedSyncError = false;
    bool _displayedMicError = false;
    bool _isStageDown = false;
    Handle _stageTouches;
    Handle _gestureTimer;
};

}  // namespace qm
