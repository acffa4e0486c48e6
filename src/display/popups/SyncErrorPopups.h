#pragma once

#include "display/popups/HelpPanel.h"

namespace qm {

/// Sync was lost during play.
class PopupErrorSyncDropped : public HelpPanel {
public:
    PopupErrorSyncDropped() : HelpPanel("reportProblem") {}

protected:
    void describe(SyncDropped& panel) override;
    void report() override;
};

/// Nothing was heard after listening began.
class PopupErrorSyncUnavailable : public HelpPanel {
public:
    PopupErrorSyncUnavailable() : HelpPanel("noSync") {}

protected:
    void describe(SyncDropped& panel) override;
    void report() override;
};

/// The microphone was refused. Making this popup gives the top bar its microphone button for the rest of the run.
class PopupErrorMicrophone : public AbstractPopup {
public:
    PopupErrorMicrophone();

    /// From when the popup shows until it has closed.
    static bool OPEN();

    void show() override;

protected:
    void setCopy() override;
    void closed() override;
};

/// The episode that was heard is not one that the app can play.
class PopupErrorEpisodeUnavailable : public AbstractPopup {
public:
    PopupErrorEpisodeUnavailable() : AbstractPopup(TYPE_ERROR) {}

protected:
    void setCopy() override;
};

/// The detector failed to start.
class PopupErrorSyncFailed : public AbstractPopup {
public:
    PopupErrorSyncFailed() : AbstractPopup(TYPE_ERROR, {.closeWithScreen = false, .canOverride = false}) {}

protected:
    void setCopy() override;
};

}  // namespace qm
