/*
 * Builds a row of four tabs along the bottom edge and swaps the panel shown when another tab is
 * triggered. One list ties each tab's state name, button and panel together, and the current state
 * name picks the entry whose panel is shown or hidden. The list has to be filled by init first,
 * because adding children, adding listeners, showing and hiding all read it.
 */
#include "display/screens/guide/ScreenTvPlayAlong.h"

#include <algorithm>

#include "core/QMAnalytics.h"
#include "core/QMGlobals.h"
#include "core/QMLogger.h"
#include "core/QMScreenManager.h"
#include "core/QMScreenRes.h"
#include "display/screens/ScreenBackground.h"
#include "display/screens/guide/TvPlayAlongStateTVGuide.h"
#include "display/screens/guide/TvPlayAlongSteps.h"
#include "display/ui/QMUI.h"
#include "sound/QMSound.h"

namespace qm {
namespace {

constexpr double WIDEST_LABEL = 240;
constexpr double MENU_DROP = 200;
constexpr Seconds MENU_TIME = 0.3s;

void standOnBottomEdge(DisplayObject& object, double x) {
    object.alignPivot(HAlign::center, VAlign::bottom);
    object.setPosition(x, QMScreenRes::SCREEN_HEIGHT());
}

}  // namespace

ScreenTvPlayAlong::ScreenTvPlayAlong() : AbstractScreen("tvPlayAlong") {
    QMUI::inst().setState(QMUI::STATE_TV_PLAY_ALONG);
    QMScreenManager::bg().setState(ScreenBackground::STATE_TV_PLAY_ALONG);
}

void ScreenTvPlayAlong::loadAssets() {
    QMLogger::log(this, "LOAD ASSETS");
    loadAll(_textureDir);
}

void ScreenTvPlayAlong::init() {
    QMLogger::log(this, "INIT");
    const pugi::xml_node copy = QMGlobals::COPY().child("whereToWatch");
    const auto stateTVGuide = make<TvPlayAlongStateTVGuide>(*_assets);
    const auto stateKRTV = make<TvPlayAlongStateKRTV>(*_assets, copy.child("krtv"));
    const auto stateVodlark = make<TvPlayAlongStateVodlark>(*_assets, copy.child("vodlark"));
    const auto stateCatchUp = make<TvPlayAlongStateCatchUp>(*_assets, copy.child("catchup"));
    // The offsets lie 229 apart and mirror each other around zero, so the row stays centred
    // whatever the screen's width.
    _tabs = {
        {"state_guide", createTabButton("guide", "tv_play_along_label_guide", -343.5), stateTVGuide},
        {"state_krtv", createTabButton("krtv", "tv_play_along_label_krtv", -114.5), stateKRTV},
        {"state_vodlark", createTabButton("vodlark", "tv_play_along_label_vodlark", 114.5), stateVodlark},
        {"state_catchup", createTabButton("catchup", "tv_play_along_label_catch_up", 343.5), stateCatchUp},
    };
    _currentState = _tabs.front().state;
    _menu = make<Sprite>();
    _menuBg = makeImage("tv_play_along_menu_bg");
    standOnBottomEdge(*_menuBg, QMScreenRes::SCREEN_CENTER_X());
    _btnBG = makeImage("tv_play_along_btn_bg");
    // The highlight takes its place from the first tab's button, so the tabs have to exist by now.
    standOnBottomEdge(*_btnBG, _tabs.front().button->x());
    initalised();
}

Ref<Button> ScreenTvPlayAlong::createTabButton(std::string_view name, std::string_view label, double offset) const {
    const Texture picture = texture(label);
    auto button = make<Button>(picture, picture);
    button->setName(name);
    standOnBottomEdge(*button, QMScreenRes::SCREEN_CENTER_X() + offset);
    // A label wider than 240 is drawn at half size: one of 300 shows 150 wide, while one of
    // exactly 240 keeps its size.
    if (picture.width() > WIDEST_LABEL) {
        button->setScale(0.5);
    }
    return button;
}

void ScreenTvPlayAlong::addChildren() {
    // The order of adding is the order of drawing: the bar, then the highlight, then the buttons,
    // so that the highlight does not cover a label.
    _menu->addChild(_menuBg);
    _menu->addChild(_btnBG);
    addChild(_menu);
    for (const Tab& tab : _tabs) {
        _menu->addChild(tab.button);
        addChild(tab.panel);
    }
}

void ScreenTvPlayAlong::addListeners() {
    for (const Tab& tab : _tabs) {
        // The handler holds a reference to the list's own entry, so the list must not grow or be
        // reordered once the listeners are on.
        untilLeave(listen(*tab.button, Event::TRIGGERED, [this, &tab] { onTab(tab); }));
    }
}

void ScreenTvPlayAlong::show() {
    QMUI::inst().show();
    currentPanel().show();
    _menu->setY(MENU_DROP);
    tween(_menu).y(0).over(MENU_TIME).ease(Ease::cubicOut);
    QMAnalytics::inst().logEvent(QMAnalytics::PAGE_TV_PLAY_ALONG);
}

Seconds ScreenTvPlayAlong::hide() {
    currentPanel().hide();
    tween(_menu).y(MENU_DROP).over(MENU_TIME).ease(Ease::cubicOut);
    return MENU_TIME;
}

void ScreenTvPlayAlong::destroy() {
    QMLogger::log(this, "DESTROY");
    _tabs.clear();
    _menu.reset();
    _menuBg.reset();
    _btnBG.reset();
}

TvPlayAlongPanel& ScreenTvPlayAlong::currentPanel() const {
    // The search result is used unchecked, so the current state has to match an entry. It does
    // because init and onTab both take it from one.
    return *std::ranges::find(_tabs, _currentState, &Tab::state)->panel;
}

void ScreenTvPlayAlong::onTab(const Tab& tab) {
    QMLogger::log(this, "BTN TRIGGERED:", tab.button->name());
    QMSound::inst().playSFX(QMSound::SFX_BTN_TV_PLAY_ALONG);
    _btnBG->setX(tab.button->x());
    if (tab.state != _currentState) {
        // The lookup goes by the current state, so the old panel has to be hidden before the state
        // changes; afterwards this would hide the new one.
        currentPanel().hide();
        _currentState = tab.state;
        tab.panel->show();
    }
}

}  // namespace qm
