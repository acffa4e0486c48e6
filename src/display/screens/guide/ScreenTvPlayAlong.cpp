#include "display/screens/guide/ScreenTvPlayAlong.h"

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
    _tabs = {
        {createTabButton("guide", "tv_play_along_label_guide", -343.5), make<TvPlayAlongStateTVGuide>(*_assets)},
        {createTabButton("krtv", "tv_play_along_label_krtv", -114.5),
         make<TvPlayAlongStateKRTV>(*_assets, copy.child("krtv"))},
        {createTabButton("vodlark", "tv_play_along_label_vodlark", 114.5),
         make<TvPlayAlongStateVodlark>(*_assets, copy.child("vodlark"))},
        {createTabButton("catchup", "tv_play_along_label_catch_up", 343.5),
         make<TvPlayAlongStateCatchUp>(*_assets, copy.child("catchup"))},
    };
    _menu = make<Sprite>();
    _menuBg = makeImage("tv_play_along_menu_bg");
    standOnBottomEdge(*_menuBg, QMScreenRes::SCREEN_CENTER_X());
    _btnBG = makeImage("tv_play_along_btn_bg");
    standOnBottomEdge(*_btnBG, _tabs.front().button->x());
    initalised();
}

Ref<Button> ScreenTvPlayAlong::createTabButton(std::string_view name, std::string_view label, double offset) const {
    const Texture picture = texture(label);
    auto button = make<Button>(picture, picture);
    button->setName(name);
    standOnBottomEdge(*button, QMScreenRes::SCREEN_CENTER_X() + offset);
    if (picture.width() > WIDEST_LABEL) {
        button->setScale(0.5);
    }
    return button;
}

void ScreenTvPlayAlong::addChildren() {
    _menu->addChild(_menuBg);
    _menu->addChild(_btnBG);
    addChild(_menu);
    for (const Tab& tab : _tabs) {
        _menu->addChild(tab.button);
        addChild(tab.panel);
    }
}

void ScreenTvPlayAlong::addListeners() {
    for (std::size_t index = 0; index < _tabs.size(); ++index) {
        untilLeave(listen(*_tabs[index].button, Event::TRIGGERED, [this, index] { onTab(index); }));
    }
}

void ScreenTvPlayAlong::show() {
    QMUI::inst().show();
    _tabs.at(_currentTab).panel->show();
    _menu->setY(MENU_DROP);
    tween(_menu).y(0).over(MENU_TIME).ease(Ease::cubicOut);
    QMAnalytics::inst().logEvent(QMAnalytics::PAGE_TV_PLAY_ALONG);
}

Seconds ScreenTvPlayAlong::hide() {
    _tabs.at(_currentTab).panel->hide();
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

void ScreenTvPlayAlong::onTab(std::size_t index) {
    const Tab& tab = _tabs.at(index);
    QMLogger::log(this, "BTN TRIGGERED:", tab.button->name());
    QMSound::inst().playSFX(QMSound::SFX_BTN_TV_PLAY_ALONG);
    _btnBG->setX(tab.button->x());
    if (index != _currentTab) {
        _tabs.at(_currentTab).panel->hide();
        _currentTab = index;
        tab.panel->show();
    }
}

}  // namespace qm
