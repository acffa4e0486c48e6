#pragma once

#include "display/popups/AbstractPopup.h"
#include "platform/scene/Button.h"

namespace qm {

/// A notice about the state of the app or of its content.
class UpdateNotice : public AbstractPopup {
protected:
    /// `copyPath` leads from the configuration's `copy` to the notice's texts.
    UpdateNotice(std::string_view type, const char* copyPath, PopupFlags flags);

private:
    void setCopy() override;

    const char* _copyPath;
};

/// A notice with one button, which works once: it hides the notice and asks the updater for a download.
class DownloadNotice : public UpdateNotice {
protected:
    struct Action {
        /// The label, unless the configuration gives one.
        std::string_view label;
        void (*request)();
        /// Whether the notice gives way to one that the request raises at once.
        bool givesWay = true;
    };

    DownloadNotice(std::string_view type, const char* copyPath, PopupFlags flags, Action action);

private:
    void createBottomContent() override;
    void addChildren() override;
    void addListeners() override;

    Action _action;
    Ref<Button> _button;
};

struct PopupUpdateForceUpdate : UpdateNotice {
    PopupUpdateForceUpdate();
};

struct PopupUpdateForceClose : UpdateNotice {
    PopupUpdateForceClose();
};

struct PopupUpdateApp : UpdateNotice {
    PopupUpdateApp();
};

struct PopupUpdateLowMemory : UpdateNotice {
    PopupUpdateLowMemory();
};

struct PopupUpdate3GWarning : UpdateNotice {
    PopupUpdate3GWarning();
};

struct PopupUpdateError : UpdateNotice {
    PopupUpdateError();
};

struct PopupUpdateEpisodes : DownloadNotice {
    PopupUpdateEpisodes();
};

struct PopupUpdateConnectionLost : DownloadNotice {
    PopupUpdateConnectionLost();
};

struct PopupErrorGlobalMissing : DownloadNotice {
    PopupErrorGlobalMissing();
};

struct PopupErrorEpisodesMissing : DownloadNotice {
    PopupErrorEpisodesMissing();
};

}  // namespace qm
