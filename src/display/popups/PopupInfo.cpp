#include "display/popups/PopupInfo.h"

#include "core/QMAnalytics.h"
#include "core/QMGlobals.h"
#include "core/QMScreenManager.h"
#include "platform/runtime/Text.h"

namespace qm {
namespace {

constexpr double TEXT_PADDING = 12;

struct InfoMenuState {
    bool isOpen = false;
};

}  // namespace

bool PopupInfoMenu::OPEN() {
    return runState<InfoMenuState>().isOpen;
}

void PopupInfoMenu::setCopy() {
    _copy = QMGlobals::COPY().child("infoMenu");
    _titleCopy = trimmed(_copy.child_value("title"));
}

template <class Popup>
void PopupInfoMenu::createButton(const char* name) {
    const auto button = make<Button>(texture("alert_btn_frame"));
    button->setName(name);
    button->setLabel(trimmed(_copy.child_value(name)), {.font = QMGlobals::FONT_BRADY, .size = 30, .color = BLACK});
    button->alignPivot();
    button->setY(_buttons.empty() ? _contentPosY + 40 : _buttons.back()->y() + 70);
    untilLeave(listen(*button, Event::TRIGGERED, [] { QMScreenManager::inst().showPopup<Popup>(); }));
    _buttons.push_back(button);
}

void PopupInfoMenu::createBottomContent() {
    createButton<PopupInfoPrivacy>("privacy");
    createButton<PopupInfoStats>("stats");
    createButton<PopupInfoTsAndCs>("tsandcs");
    setBtmPanelPosition(_buttons.back()->y() + 40);
}

void PopupInfoMenu::addChildren() {
    AbstractPopup::addChildren();
    for (const auto& button : _buttons) {
        addChild(button);
    }
}

void PopupInfoMenu::show() {
    AbstractPopup::show();
    runState<InfoMenuState>().isOpen = true;
}

void PopupInfoMenu::closed() {
    runState<InfoMenuState>().isOpen = false;
    AbstractPopup::closed();
}

void PopupInfoText::setCopy() {
    _copy = QMGlobals::COPY().child(_element);
    _titleCopy = trimmed(_copy.child_value("title"));
}

void PopupInfoText::createBottomContent() {
    setBtmPanelPosition(createText(150) + 20);
}

double PopupInfoText::createText(double margin) {
    const double width = _bigPanel->width() - 40;
    _text = make<ScrollText>(width, _bigPanel->height() - margin, trimmed(_copy.child_value("copy")),
                             TextFormat{.font = QMGlobals::FONT_HELVETICA, .size = 18}, TEXT_PADDING);
    _text->setPosition(-width / 2, _contentPosY);
    return _text->bounds().bottom();
}

void PopupInfoText::addChildren() {
    AbstractPopup::addChildren();
    addChild(_text);
}

void PopupInfoStats::createBottomContent() {
    _switch =
        make<ToggleButton>(texture("alert_play_along_reminder_btn_on"), texture("alert_play_along_reminder_btn_off"));
    _switch->setActive(QMAnalytics::inst().isActive());
    _switch->alignPivot(HAlign::center, VAlign::top);
    _switch->setY(createText(180) + 10);
    setBtmPanelPosition(_switch->bounds().bottom() + 10);
}

void PopupInfoStats::addChildren() {
    PopupInfoText::addChildren();
    addChild(_switch);
}

void PopupInfoStats::addListeners() {
    PopupInfoText::addListeners();
    untilLeave(listen(*_switch, Event::TRIGGERED, [this] {
        _switch->toggle();
        QMAnalytics::inst().setIsActive(_switch->active());
    }));
}

}  // namespace qm
