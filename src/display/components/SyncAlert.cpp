/*
 * Reports the search for a show through timed texts beside a spinner. If no connection is
 * reported, the text changes after 5 and 10 seconds, and an error popup opens after 20. Each
 * searching state sets up the next one, and reporting a connection ends the chain.
 */
#include "display/components/SyncAlert.h"

#include "assets/CoreAssets.h"
#include "core/QMGlobals.h"
#include "core/QMScreenManager.h"
#include "display/popups/SyncErrorPopups.h"
#include "functions/copyText.h"
#include "platform/runtime/Text.h"

namespace qm {

SyncAlert::SyncAlert(const char* copySection) : _copy(QMGlobals::COPY().child(copySection)) {
    const auto background = add<Image>(CoreAssets::texture("sync_alert_bg"));
    background->alignPivot();

    _spinner = add<SyncSpinner>();
    // With a background 300 wide, whose left edge is at -150, a spinner 60 wide is placed at -130.
    // The texts take their width and left edge from it, so it must be in place before them.
    _spinner->setX(background->bounds().x - 10 + _spinner->width() / 2);
    _spinner->showSync();

    const double textHeight = background->height() / 2;
    const auto addText = [&](double y, double size, VAlign align) {
        auto text = add<TextField>(
            background->width() - _spinner->width() - 40, textHeight, "TEXT CONTAINER",
            TextFormat{.font = QMGlobals::FONT_BRADY, .size = size, .vAlign = align, .fit = TextFit::shrink});
        text->setPosition(_spinner->bounds().right(), y);
        return text;
    };
    const double fontSize = fontSizeOf(_copy);
    // The title sits at the bottom of the upper half and the subtitle at the top of the lower
    // half, so they meet at the middle.
    _title = addText(-textHeight, fontSize + 8, VAlign::bottom);
    _subTitle = addText(0, fontSize, VAlign::top);
}

void SyncAlert::listening() {
    // This drops the pending step, so it must run before the next one is scheduled.
    showSearching("listening");
    _nextStep = after(5s, [this] { stillListening(); });
}

void SyncAlert::stillListening() {
    showSearching("stillListening");
    _nextStep = after(5s, [this] { noShow(); });
}

void SyncAlert::noShow() {
    showSearching("noShow");
    _nextStep = after(10s, [this] { showError(); });
}

void SyncAlert::connected() {
    showTexts("connected");
    _spinner->showConnected();
    // A step left waiting would put a searching text back over this one.
    killDelayedCalls();
}

void SyncAlert::showSearching(const char* state) {
    showTexts(state);
    _spinner->showSync();
    killDelayedCalls();
}

void SyncAlert::showError() {
    QMScreenManager::inst().showPopup<PopupErrorSyncUnavailable>();
}

void SyncAlert::showTexts(const char* state) {
    // A state that the copy lacks gives a null node, whose child values are empty, so both lines
    // go blank.
    const pugi::xml_node texts = _copy.find_child_by_attribute("state", "name", state);
    _title->setText(trimmed(texts.child_value("title")));
    _subTitle->setText(trimmed(texts.child_value("subTitle")));
}

}  // namespace qm
