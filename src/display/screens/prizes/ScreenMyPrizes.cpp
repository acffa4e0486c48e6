/*
 * Runs the prizes screen by moving its layers in and out, with `_season` telling whether a season
 * is open. `init` builds the layers and `addChildren` stacks them; `show` then either opens the
 * won episode's season or brings in the season select. Choosing a season goes through
 * `openSeason`, which sets up the top bar, menu and sign and leaves the choice between room and
 * shelves to `showTab`. The Back callback undoes all of this and returns to the select.
 */
#include "display/screens/prizes/ScreenMyPrizes.h"

#include <nlohmann/json.hpp>

#include "assets/GameAssets.h"
#include "core/QMAnalytics.h"
#include "core/QMLogger.h"
#include "core/QMScreenManager.h"
#include "core/QMScreenRes.h"
#include "display/components/Pictures.h"
#include "display/popups/ScheduleNotices.h"
#include "display/screens/ScreenBackground.h"
#include "display/screens/prizes/MyPrizesStatePrizes.h"
#include "display/screens/prizes/MyPrizesStateSeasonSelect.h"
#include "display/screens/prizes/MyPrizesStateYearSpheres.h"
#include "display/ui/QMUI.h"
#include "platform/runtime/Json.h"

namespace qm {
namespace {

/// What comes in waits this long for what goes out.
constexpr Seconds ENTRY_DELAY = 0.5s;
// Outlasts a change of tab: the shelves need 0.5 s of waiting, 0.05 s of lag and 0.4 s of
// movement, 0.95 s in all.
constexpr Seconds TAB_LOCK = 1s;
constexpr double SIGN_SHOWN_Y = 80;
constexpr double SIGN_HIDDEN_Y = -80;

std::string describe(const EpisodeData& episode, const std::string& state) {
    return jsonText({{"id", episode.id}, {"season", episode.season}, {"episode", episode.episode}, {"state", state}});
}

}  // namespace

ScreenMyPrizes::ScreenMyPrizes(std::optional<EpisodeData> wonEpisode)
    : AbstractScreen("myPrizes"), _wonEpisode(std::move(wonEpisode)) {
    // This only takes away the buttons that don't belong to the state; those that do drop in when
    // `show` calls `QMUI::show`.
    QMUI::inst().setState(QMUI::STATE_MY_PRIZES);
    QMScreenManager::bg().setState(ScreenBackground::STATE_MY_PRIZES);
}

void ScreenMyPrizes::loadAssets() {
    QMLogger::log(this, "LOAD ASSETS");
    loadAll(_textureDir);
}

void ScreenMyPrizes::init() {
    QMLogger::log(this, "INIT");
    createWall();
    _room = make<MyPrizesStatePrizes>(*_assets);
    _shelves = make<MyPrizesStateYearSpheres>(_assets);
    _seasonSelect = make<MyPrizesStateSeasonSelect>(*_assets);
    createMenu();
    _sign = make<MyPrizesSeasonPanel>(_assets);
    _sign->setPosition(QMScreenRes::SCREEN_CENTER_X(), SIGN_HIDDEN_Y);
    initalised();
}

void ScreenMyPrizes::createWall() {
    constexpr int PIECES = 3;
    constexpr double OVERLAP = 10;
    const Texture piece = texture("my_prizes_wall_piece");
    _wall = make<Sprite>();
    // Pieces overlap by 10: with a height of 300 they start at 0, 290 and 580.
    for (int index = 0; index < PIECES; ++index) {
        addUnsmoothed(*_wall, piece, {0, index * (piece.height() - OVERLAP)})->setWidth(QMScreenRes::SCREEN_WIDTH());
    }
    _wall->setTouchable(false);
    _wall->flatten();
}

void ScreenMyPrizes::createMenu() {
    _menu = make<Sprite>();
    // The bar's bounds are taken before the tabs are added, so the tabs sit 117 to either side of
    // the bar's own centre.
    const Rect bar = _menu->add<Image>(texture("my_prizes_menu_bg"))->bounds();
    const auto addTab = [&](const std::string& name, double offset, bool mirror) {
        auto tab = _menu->add<MyPrizesMenuButton>(texture("my_prizes_btn_" + name),
                                                  texture("my_prizes_menu_btn_selected"), mirror);
        tab->setName(name);
        tab->setPosition(bar.center().x + offset, bar.center().y);
        return tab;
    };
    _prizesTab = addTab("tv_prizes", -117, false);
    _spheresTab = addTab("year_spheres", 117, true);
    _prizesTab->setActive(true);

    // The pivot and the hidden position both depend on the menu's size, so they are set after the
    // bar and tabs are in it.
    _menu->alignPivot(HAlign::center, VAlign::bottom);
    _menu->setPosition(QMScreenRes::SCREEN_CENTER_X(), menuHiddenY());
    _menu->setVisible(false);
}

void ScreenMyPrizes::addChildren() {
    QMLogger::log(this, "ADD CHILDREN");
    // Later layers lie over earlier ones: the wall is at the back, the menu and the sign are in
    // front of the season's contents.
    for (const Ref<Sprite>& layer :
         std::initializer_list<Ref<Sprite>>{_wall, _room, _shelves, _seasonSelect, _menu, _sign}) {
        addChild(layer);
    }
}

void ScreenMyPrizes::addListeners() {
    QMLogger::log(this, "ADD LISTENERS");
    untilLeave(listen(*_seasonSelect, Event::TRIGGERED,
                      [this](Event& event) { onSeasonSelectedTriggered(*event.data<int>()); }));
    untilLeave(listen(*_prizesTab, Event::TRIGGERED, [this] { onMenuBtnTriggered(Tab::tvPrizes); }));
    untilLeave(listen(*_spheresTab, Event::TRIGGERED, [this] { onMenuBtnTriggered(Tab::yearSpheres); }));
}

void ScreenMyPrizes::removeListeners() {
    QMLogger::log(this, "REMOVE LISTENERS");
}

void ScreenMyPrizes::destroy() {
    QMLogger::log(this, "DESTROY");
}

void ScreenMyPrizes::show() {
    QMAnalytics::inst().logEvent(QMAnalytics::PAGE_MY_PRIZES);
    GameAssets::inst().dispose();

    if (_wonEpisode) {
        QMLogger::log(this, "DATA:", describe(*_wonEpisode, _rawState));
    }
    // Without an episode the season is 0, which `isSeason` rejects, so that case and a season
    // outside 1 to 4 both lead to the season select.
    if (const int season = _wonEpisode ? _wonEpisode->seasonNumber() : 0; isSeason(season)) {
        openSeason(season, _rawState == STATE_YEAR_SPHERE ? Tab::yearSpheres : Tab::tvPrizes);
        untilLeave(after(ENTRY_DELAY, [this, season] { ShowNextTimePopup(season); }));
    } else {
        _seasonSelect->show();
    }
    QMUI::inst().show();

    _wall->setY(QMScreenRes::SCREEN_HEIGHT());
    tween(_wall).y(0).over(0.5s).ease(Ease::bounceOut);
}

Seconds ScreenMyPrizes::hide() {
    // The wall waits 0.5 s, by which time the season buttons and the shelves, which need 0.45 s,
    // and the menu, which needs 0.25 s, have left.
    tween(_wall).y(QMScreenRes::SCREEN_HEIGHT()).over(0.3s).delay(0.5s).ease(Ease::sineIn);
    _sign->hide(SIGN_HIDDEN_Y);
    _seasonSelect->hide();
    _shelves->hide();
    _room->hide();
    hideMenu();
    return 0.7s;
}

// The menu's pivot is at its bottom edge, so its full height is added to bring the top edge 20
// below the screen. For a screen 768 high and a menu 100 high, the result is 888 and the top lies
// at 788.
double ScreenMyPrizes::menuHiddenY() const {
    return QMScreenRes::SCREEN_HEIGHT() + _menu->height() + 20;
}

void ScreenMyPrizes::showMenu() {
    // A `hideMenu` still under way would otherwise make the menu invisible when its tween ends.
    _menu->stopTweens();
    _menu->setVisible(true);
    tween(_menu).y(QMScreenRes::SCREEN_HEIGHT() + 5).over(0.25s).delay(ENTRY_DELAY).ease(Ease::backOut);
}

void ScreenMyPrizes::hideMenu() {
    _menu->stopTweens();
    tween(_menu).y(menuHiddenY()).over(0.25s).ease(Ease::backIn).then([this] { _menu->setVisible(false); });
}

void ScreenMyPrizes::enableMenuBtns(bool enabled) {
    _prizesTab->setEnabled(enabled);
    _spheresTab->setEnabled(enabled);
}

void ScreenMyPrizes::openSeason(int season, Tab tab) {
    // Must be set before `showTab`, which dereferences it. The menu button for this state appears
    // only at the next `QMUI::show`, which both callers make after this method.
    _season = season;
    QMUI::inst().setState(QMUI::STATE_MY_PRIZES_SEASON);
    QMUI::inst().setMenuCallback(guard([this] { onBackBtnTriggered(); }));
    showMenu();
    _sign->show(SIGN_SHOWN_Y, season, ENTRY_DELAY);
    showTab(tab);
}

// Needs an open season. The view going out leaves at once while the one coming in waits
// `ENTRY_DELAY`. The room is hidden without releasing its pictures, since the player may switch
// back within the season.
void ScreenMyPrizes::showTab(Tab tab) {
    _prizesTab->setActive(tab == Tab::tvPrizes);
    _spheresTab->setActive(tab == Tab::yearSpheres);
    if (tab == Tab::tvPrizes) {
        _room->show(*_season, ENTRY_DELAY);
        _shelves->hide();
    } else {
        _room->hide();
        _shelves->show(*_season, ENTRY_DELAY);
    }
}

void ScreenMyPrizes::ShowNextTimePopup(int season) {
    QMScreenManager::inst().showPopup<PopupNotificationNextTime>({}, season);
}

void ScreenMyPrizes::onSeasonSelectedTriggered(int season) {
    QMLogger::log(this, "SEASON SELECTED:", season);
    _seasonSelect->hide();
    openSeason(season, Tab::tvPrizes);
    QMUI::inst().show();
}

void ScreenMyPrizes::onBackBtnTriggered() {
    QMUI::inst().setState(QMUI::STATE_MY_PRIZES);
    QMUI::inst().show();
    // This clears the very callback that is running; the bar calls a copy, so the rest of the
    // method still runs.
    QMUI::inst().setMenuCallback({});
    _season.reset();
    _seasonSelect->show(ENTRY_DELAY);
    _sign->hide(SIGN_HIDDEN_Y);
    _shelves->hide();
    // Leaving the season frees its pictures, unlike a change of tab.
    _room->hide(true);
    QMScreenManager::inst().hidePopups();
    hideMenu();
}

void ScreenMyPrizes::onMenuBtnTriggered(Tab tab) {
    // After Back the bar can still be hit on its way out.
    if (!_season) {
        return;
    }
    enableMenuBtns(false);
    showTab(tab);
    after(TAB_LOCK, [this] { enableMenuBtns(true); });
    QMScreenManager::inst().hidePopups();
}

}  // namespace qm
