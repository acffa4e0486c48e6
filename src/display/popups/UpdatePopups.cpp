#include "display/popups/UpdatePopups.h"

#include "assets/AssetUpdater.h"
#include "core/QMGlobals.h"

namespace qm {
namespace {

constexpr PopupFlags BLOCKING{.canClose = false, .closeWithScreen = false, .canOverride = false};
constexpr PopupFlags STAYING{.closeWithScreen = false};

}  // namespace

UpdateNotice::UpdateNotice(std::string_view type, const char* copyPath, PopupFlags flags)
    : AbstractPopup(type, flags), _copyPath(copyPath) {}

void UpdateNotice::setCopy() {
    useCopy(QMGlobals::COPY().first_element_by_path(_copyPath));
}

DownloadNotice::DownloadNotice(std::string_view type, const char* copyPath, PopupFlags flags, Action action)
    : UpdateNotice(type, copyPath, flags), _action(action) {}

void DownloadNotice::createBottomContent() {
    const std::string_view label = _copy.child_value("button");
    _button = make<Button>(texture("alert_blank_btn"));
    _button->setLabel(label.empty() ? _action.label : label,
                      {.font = QMGlobals::FONT_BRADY, .size = 30, .color = BLACK});
    _button->alignPivot();
    _button->setY(messageBottom() + (_messageCopy.empty() ? 20 : 50));
    setBtmPanelPosition(_button->y() + 20);
}

void DownloadNotice::addChildren() {
    UpdateNotice::addChildren();
    addChild(_button);
}

void DownloadNotice::addListeners() {
    UpdateNotice::addListeners();
    untilLeave(listenOnce(*_button, Event::TRIGGERED, [this] {
        _flags.canOverride = _flags.canOverride || _action.givesWay;
        hide();
        _action.request();
    }));
}

PopupUpdateForceUpdate::PopupUpdateForceUpdate() : UpdateNotice(TYPE_UPDATE, "appStart/forceUpdate", BLOCKING) {}

PopupUpdateForceClose::PopupUpdateForceClose() : UpdateNotice(TYPE_UPDATE, "appStart/forceClose", BLOCKING) {}

PopupUpdateApp::PopupUpdateApp() : UpdateNotice(TYPE_UPDATE, "appStart/appUpdate", STAYING) {}

PopupUpdateLowMemory::PopupUpdateLowMemory() : UpdateNotice(TYPE_UPDATE, "disk", STAYING) {}

PopupUpdate3GWarning::PopupUpdate3GWarning() : UpdateNotice(TYPE_UPDATE, "on3g", {}) {}

PopupUpdateError::PopupUpdateError()
    : UpdateNotice(TYPE_UPDATE, "updateError", {.closeWithScreen = false, .canOverride = false}) {}

PopupUpdateEpisodes::PopupUpdateEpisodes()
    : DownloadNotice(TYPE_UPDATE, "appStart/dataUpdate", STAYING,
                     {"Update", [] { AssetUpdater::inst().update(true); }}) {}

PopupUpdateConnectionLost::PopupUpdateConnectionLost()
    : DownloadNotice(TYPE_UPDATE, "wifi", {},
                     {.label = "Retry", .request = [] { AssetUpdater::inst().update(); }, .givesWay = false}) {}

PopupErrorGlobalMissing::PopupErrorGlobalMissing()
    : DownloadNotice(TYPE_ERROR, "missingGlobal", BLOCKING,
                     {"Download", [] { AssetUpdater::inst().forceGlobalUpdate(); }}) {}

PopupErrorEpisodesMissing::PopupErrorEpisodesMissing()
    : DownloadNotice(TYPE_ERROR, "missingEpisodes", BLOCKING,
                     {"Download", [] { AssetUpdater::inst().forceEpisodesUpdate(); }}) {}

}  // namespace qm
