#include "display/popups/SyncErrorPopups.h"

#include "core/QMAnalytics.h"
#include "core/QMEpisode.h"
#include "core/QMGlobals.h"
#include "display/components/SyncAlert.h"
#include "display/ui/QMUI.h"

namespace qm {
namespace {

struct MicrophonePopupState {
    bool open = false;
};

void reportSyncFailure(const QMAnalytics::Labels& labels) {
    QMAnalytics::inst().logAction(QMAnalytics::ACTION_TYPE_SYNC_FAILED, QMAnalytics::ACTION_AUDIO_SYNC, labels);
}

}  // namespace

void PopupErrorSyncDropped::describe(SyncDropped& panel) {
    panel.droppedSync();
}

void PopupErrorSyncDropped::report() {
    reportSyncFailure({{QMAnalytics::LABEL_EPISODE_ID, QMEpisode::episodeID()}});
}

void PopupErrorSyncUnavailable::describe(SyncDropped& panel) {
    panel.noSync();
}

void PopupErrorSyncUnavailable::report() {
    reportSyncFailure({});
}

PopupErrorMicrophone::PopupErrorMicrophone()
    : AbstractPopup(TYPE_ERROR, {.closeWithScreen = false, .canOverride = false}) {
    QMUI::inst().showMicError();
}

bool PopupErrorMicrophone::OPEN() {
    return runState<MicrophonePopupState>().open;
}

void PopupErrorMicrophone::show() {
    AbstractPopup::show();
    runState<MicrophonePopupState>().open = true;
}

void PopupErrorMicrophone::setCopy() {
    useCopy(QMGlobals::COPY().child("microphone"));
}

void PopupErrorMicrophone::closed() {
    runState<MicrophonePopupState>().open = false;
    AbstractPopup::closed();
}

void PopupErrorEpisodeUnavailable::setCopy() {
    useCopy(QMGlobals::COPY().child("unavailable"));
}

void PopupErrorSyncFailed::setCopy() {
    useCopy(QMGlobals::COPY().child("syncError"));
}

}  // namespace qm
