/*
 * Shows a menu strip and three buttons that rise from below the screen, each button opening a
 * screen of its own. Constructing it already switches the interface and the background to their
 * home looks. `init` builds the parts in hiding, `show` raises them, `leave` dims the stage, and
 * `hide` sinks the parts again.
 */
#include "display/screens/ScreenHome.h"

#include "assets/GameAssets.h"
#include "core/QMAnalytics.h"
#include "core/QMInitialiser.h"
#include "core/QMLogger.h"
#include "core/QMScreenManager.h"
#include "core/QMScreenRes.h"
#include "display/screens/ScreenBackground.h"
#include "display/screens/ScreenHowToPlay.h"
#include "display/screens/guide/ScreenTvPlayAlong.h"
#include "display/screens/prizes/ScreenMyPrizes.h"
#include "display/ui/QMUI.h"
#include "sound/QMSound.h"

namespace qm {
namespace {

// The buttons are pivoted at their lower edge, so this hides one that is up to 150 tall.
double buttonsHiddenY() {
    return QMScreenRes::SCREEN_HEIGHT() + 150;
}

}  // namespace

ScreenHome::ScreenHome() : CoreScreen("home") {
    QMUI::inst().setState(QMUI::STATE_HOME);
    QMScreenManager::bg().setState(ScreenBackground::STATE_HOME);
}

void ScreenHome::init() {
    QMLogger::log(this, "INIT");
    _menuBg = add<Sprite>();
    const auto left = _menuBg->add<Image>(texture("home_menu_bg_01"));
    _menuBg->add<Image>(texture("home_menu_bg_02"))->setX(left->width());
    _menuBg->alignPivot(HAlign::left, VAlign::bottom);
    _menuBg->flatten();
    // The strip is placed after both halves are in, because its width and height are needed here.
    _menuBg->setPosition(QMScreenRes::SCREEN_CENTER_X() - _menuBg->width() / 2, stripHiddenY());

    _tvPlayAlongBtn = addButton("tv_play_along", 0.2);
    _howToPlayBtn = addButton("how_to_play", 0.5);
    _myPrizesBtn = addButton("my_prizes", 0.8);
    initalised();
}

Ref<Button> ScreenHome::addButton(std::string_view name, double partOfWidth) {
    // The name also picks the texture, so "how_to_play" uses "home_btn_how_to_play", the same
    // picture for both looks of the button.
    const Texture picture = texture("home_btn_" + std::string(name));
    auto button = add<Button>(picture, picture);
    button->setName(name);
    button->alignPivot(HAlign::center, VAlign::bottom);
    button->setPosition(QMScreenRes::SCREEN_WIDTH() * partOfWidth, buttonsHiddenY());
    return button;
}

template <class Screen>
void ScreenHome::open(Button& button, std::string_view sound) {
    // The listener holds a reference to the button and a view of the sound's name, copying
    // neither, so both have to last as long as it does.
    untilLeave(listen(button, Event::TRIGGERED, [this, &button, sound] {
        QMLogger::log(this, "BTN TRIGGERED:", button.name());
        QMScreenManager::inst().showScreen<Screen>();
        QMSound::inst().playSFX(sound);
    }));
}

void ScreenHome::addListeners() {
    open<ScreenTvPlayAlong>(*_tvPlayAlongBtn, QMSound::SFX_BTN_TV_PLAY_ALONG);
    open<ScreenHowToPlay>(*_howToPlayBtn, QMSound::SFX_BTN_HOW_TO_PLAY);
    open<ScreenMyPrizes>(*_myPrizesBtn, QMSound::SFX_BTN_MY_PRIZES);
}

void ScreenHome::show() {
    const auto rise = [this](DisplayObject& part, Seconds delay) {
        // At this y a part's lower edge meets the screen's. The strip comes first, then the middle
        // button, then the outer two.
        tween(part).y(QMScreenRes::SCREEN_HEIGHT()).over(0.25s).delay(delay).ease(Ease::backOut);
    };
    rise(*_menuBg, 0s);
    rise(*_howToPlayBtn, 0.1s);
    rise(*_tvPlayAlongBtn, 0.15s);
    rise(*_myPrizesBtn, 0.15s);

    QMAnalytics::inst().logEvent(QMAnalytics::PAGE_HOME);
    QMSound::inst().playSFX(QMSound::SFX_RETURN_TO_HOME);
    QMInitialiser::inst().show();
    GameAssets::inst().dispose();
}

// The new state also makes a later STATE_HOME a change; `setState` would drop it as a repeat, and
// the logo would not come back.
void ScreenHome::leave() {
    CoreScreen::leave();
    // Not left to `hide`, which a menu that was never built does not get: the logo would hang over the next screen.
    QMScreenManager::bg().setState(ScreenBackground::STATE_TV_PLAY_ALONG);
}

Seconds ScreenHome::hide() {
    const auto sink = [this](DisplayObject& part, double y, Seconds delay) {
        tween(part).y(y).over(0.35s).delay(delay).ease(Ease::backIn);
    };
    sink(*_howToPlayBtn, buttonsHiddenY(), 0s);
    sink(*_tvPlayAlongBtn, buttonsHiddenY(), 0.1s);
    sink(*_myPrizesBtn, buttonsHiddenY(), 0.1s);
    sink(*_menuBg, stripHiddenY(), 0.15s);
    // The strip is the last to finish, at 0.15 + 0.35 = 0.5s, which is within this time.
    return 0.85s;
}

double ScreenHome::stripHiddenY() const {
    // The pivot is at the strip's lower edge, so its top ends up 20 below the screen. `_menuBg`
    // must have its pictures by now, or the height is missing.
    return QMScreenRes::SCREEN_HEIGHT() + _menuBg->height() + 20;
}

}  // namespace qm
