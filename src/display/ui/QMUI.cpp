/*
 * Runs the top bar: sliding buttons whose presence depends on a named state, and a pair of sound
 * buttons that stay in place. A change takes two steps: `setState` slides out what the new state
 * excludes and blocks touch, then `show` drops in what it includes and allows touch again. Popups
 * can hold the bar back between the two, which `_keptAwayByPopup` remembers until `popupsGone`.
 * The bar registers itself when built, and `inst` finds it there.
 */
#include "display/ui/QMUI.h"

#include "assets/CoreAssets.h"
#include "core/QMAnalytics.h"
#include "core/QMLogger.h"
#include "core/QMScreenManager.h"
#include "core/QMScreenRes.h"
#include "display/popups/PopupInfo.h"
#include "display/popups/SyncErrorPopups.h"
#include "display/screens/ScreenHome.h"
#include "sound/QMSound.h"
#include "sound/QWSoundController.h"

namespace qm {
namespace {

// Each button has its own bit, so sets combine with `|`: HOME | INFO is 5.
constexpr unsigned NONE = 0;
constexpr unsigned HOME = 1;
constexpr unsigned MENU = 2;
constexpr unsigned INFO = 4;
constexpr unsigned MIC_ERROR = 8;

// `setState` uses `slidesOut` and `show` uses `dropsIn`. A button named in neither stays as it is.
// The microphone button is in no row, because `show` adds it by itself after an error.
struct BarState {
    std::string_view name;
    unsigned slidesOut = NONE;
    unsigned dropsIn = NONE;
};

constexpr BarState STATES[] = {
    {QMUI::STATE_UPDATING, HOME | INFO | MENU, NONE},
    {QMUI::STATE_CONNECTED, HOME | INFO | MENU, NONE},
    {QMUI::STATE_GAME, HOME | INFO | MENU, NONE},
    {QMUI::STATE_GAME_COMPLETE, INFO | MENU, HOME},
    {QMUI::STATE_HOME, HOME | MENU, INFO},
    {QMUI::STATE_HOW_TO_PLAY, MENU, HOME | INFO},
    {QMUI::STATE_TV_PLAY_ALONG, MENU, HOME | INFO},
    {QMUI::STATE_MY_PRIZES, MENU, HOME | INFO},
    {QMUI::STATE_MY_PRIZES_SEASON, NONE, HOME | MENU | INFO},
};

constexpr double SHOWN_Y = 50;
constexpr double HIDDEN_Y = -20;
constexpr double BUILT_Y = -30;
constexpr Seconds SLIDE_TIME = 0.3s;

struct TheBar {
    std::optional<Lifetime> bar;
};

// An unknown name gives a state with both sets empty, so no button moves on its account.
BarState stateNamed(std::string_view name) {
    const auto* found = std::ranges::find(STATES, name, &BarState::name);
    return found == std::end(STATES) ? BarState() : *found;
}

template <class Popup>
void showUnlessOpen() {
    if (!Popup::OPEN()) {
        QMScreenManager::inst().showPopup<Popup>();
    }
}

}  // namespace

QMUI::QMUI() {
    runState<TheBar>().bar = Lifetime(*this);
    const double right = QMScreenRes::SCREEN_WIDTH();

    const auto home =
        addSlidingButton("home", "ui_btn_home", 80, [] { QMScreenManager::inst().showScreen<ScreenHome>(); });

    const Texture on = CoreAssets::texture("ui_btn_sound_on");
    const Texture off = CoreAssets::texture("ui_btn_sound_off");
    // Both sound buttons share one place and `showSoundState` leaves exactly one visible. Each
    // uses the other's picture while pressed.
    _soundOn = addButton("sound_on", on, off, right - 80, [this] { toggleSound(); });
    _soundOff = addButton("sound_off", off, on, right - 80, [this] { toggleSound(); });
    showSoundState(QWSoundController::inst().isMute());

    const auto info = addSlidingButton("info", "ui_btn_info", right - 150, showUnlessOpen<PopupInfoMenu>);
    const auto menu = addSlidingButton("menu", "ui_btn_menu", 150, [this] {
        // A copy, since the callback may replace itself.
        if (const auto callback = _menuCallback) {
            callback();
        }
    });
    const auto mic = addSlidingButton("mic_error", "ui_error_mic", right - 220, showUnlessOpen<PopupErrorMicrophone>);
    _sliding = {{HOME, home}, {INFO, info}, {MENU, menu}, {MIC_ERROR, mic}};
}

// Throws when no bar has been built or the last one is gone, so callers need a living bar.
QMUI& QMUI::inst() {
    const auto& bar = runState<TheBar>().bar;
    if (!bar || !bar->isAlive()) {
        throw std::logic_error("The top bar has not been built.");
    }
    return static_cast<QMUI&>(*bar->get());
}

Ref<Button> QMUI::addButton(std::string_view name, Texture up, Texture down, double x, std::function<void()> action) {
    auto button = add<Button>(std::move(up), std::move(down));
    button->setName(name);
    button->alignPivot();
    button->setPosition(x, SHOWN_Y);

    const auto strings = make<Image>(CoreAssets::texture("ui_double_strings"));
    strings->alignPivot(HAlign::center, VAlign::bottom);
    strings->setPosition(button->pivotX(), 14);
    button->addChildAt(strings, 0);

    // The listener keeps `name` as a view, so the text must outlive the button; the constructor
    // passes string literals.
    listen(*button, Event::TRIGGERED, [this, name, action = std::move(action)] {
        QMLogger::log(this, "BTN TRIGGERED:", name);
        action();
    });
    return button;
}

Ref<Button> QMUI::addSlidingButton(std::string_view name, std::string_view texture, double x,
                                   std::function<void()> action) {
    auto button = addButton(name, CoreAssets::texture(texture), {}, x, std::move(action));
    // A sliding button starts above its place and invisible, and stays so until the first `dropIn`
    // that includes it.
    button->setY(BUILT_Y);
    button->setVisible(false);
    return button;
}

void QMUI::setState(std::string_view state) {
    // A delayed show that was still waiting would bring in the new state's buttons without being
    // asked.
    _delayedShow.cancel();
    _keptAwayByPopup = false;
    setTouchable(false);
    slideOut(stateNamed(state).slidesOut);
    _state = state;
}

void QMUI::show(std::chrono::seconds delay) {
    _delayedShow.cancel();
    _keptAwayByPopup = false;
    if (delay > 0s) {
        // The later call passes no delay of its own and so goes straight to the drop below.
        _delayedShow = after(delay, [this] { show(); });
        return;
    }
    setTouchable(true);
    // In the home state this is INFO, 4; after a microphone error it is 4 | 8 = 12, so both
    // buttons drop in.
    dropIn(stateNamed(_state).dropsIn | (_micError ? MIC_ERROR : NONE));
}

void QMUI::showingPopup(bool canOverride) {
    // The delayed show must be checked before it is cancelled on the next line. If one was
    // waiting, the flag takes over its job and `popupsGone` shows the bar instead. The flag is
    // only ever raised here, so a second popup that may be overridden doesn't clear what the first
    // one set.
    _keptAwayByPopup = _keptAwayByPopup || _delayedShow.isActive() || !canOverride;
    _delayedShow.cancel();
    if (!canOverride) {
        slideOut(HOME | INFO | MENU | MIC_ERROR);
    }
}

void QMUI::popupsGone() {
    if (_keptAwayByPopup) {
        show();
    }
}

// Only records the error; the button itself drops in with the next `show` that isn't delayed.
void QMUI::showMicError() {
    _delayedShow.cancel();
    _micError = true;
}

void QMUI::dropIn(unsigned buttons) {
    for (const auto& [flag, button] : _sliding) {
        if ((buttons & flag) != 0) {
            button->setVisible(true);
            tween(button).y(SHOWN_Y).over(SLIDE_TIME).ease(Ease::backOut);
        }
    }
}

void QMUI::slideOut(unsigned buttons) {
    for (const auto& [flag, button] : _sliding) {
        if ((buttons & flag) != 0) {
            // The button becomes invisible only after its 0.3 s slide, and the callback holds its
            // own reference to it.
            tween(button).y(HIDDEN_Y).over(SLIDE_TIME).ease(Ease::backIn).then([gone = button] {
                gone->setVisible(false);
            });
        }
    }
}

void QMUI::toggleSound() {
    QMSound::inst().playSFX(QMSound::SFX_SOUND_ON_OFF);
    const bool muted = QMSound::inst().toggleMute();
    // The picture and the logged action both follow the state that `toggleMute` returns, so they
    // can't disagree.
    showSoundState(muted);
    QMAnalytics::inst().logAction(QMAnalytics::ACTION_SOUND,
                                  muted ? QMAnalytics::ACTION_TYPE_SOUND_OFF : QMAnalytics::ACTION_TYPE_SOUND_ON);
}

void QMUI::showSoundState(bool muted) {
    _soundOn->setVisible(!muted);
    _soundOff->setVisible(muted);
}

}  // namespace qm
