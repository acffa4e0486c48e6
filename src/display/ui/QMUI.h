#pragma once

#include "core/Prelude.h"
#include "platform/scene/Button.h"

namespace qm {

/// The buttons that hang from the top edge, above every screen and popup. A screen names its state when it is built,
/// which locks the bar; `show` unlocks it and drops in the state's buttons.
class QMUI : public Sprite {
public:
    static constexpr std::string_view STATE_HOME = "state_home";
    static constexpr std::string_view STATE_TV_PLAY_ALONG = "state_tv_play_along";
    static constexpr std::string_view STATE_HOW_TO_PLAY = "state_how_to_play";
    static constexpr std::string_view STATE_MY_PRIZES = "state_my_prizes";
    static constexpr std::string_view STATE_MY_PRIZES_SEASON = "state_my_prizes_season";
    static constexpr std::string_view STATE_GAME = "state_game";
    static constexpr std::string_view STATE_GAME_COMPLETE = "state_game_complete";
    static constexpr std::string_view STATE_CONNECTED = "state_connected";
    static constexpr std::string_view STATE_UPDATING = "state_updating";

    /// The core textures must have loaded.
    QMUI();

    /// The bar that the screen manager has built.
    static QMUI& inst();

    /// Each of these four cancels a delayed `show` that is pending.
    void setState(std::string_view state);
    void show(std::chrono::seconds delay = 0s);
    void showingPopup(bool canOverride);

    /// The last popup has gone. Brings back what popups have kept away, in case none of them asked for that.
    void popupsGone();

    /// From the next `show` on, the microphone-error button shows in every state.
    void showMicError();

    /// What the menu button does; empty for nothing. `guard` it with its owner.
    void setMenuCallback(std::function<void()> callback) { _menuCallback = std::move(callback); }

private:
    Ref<Button> addButton(std::string_view name, Texture up, Texture down, double x, std::function<void()> action);
    Ref<Button> addSlidingButton(std::string_view name, std::string_view texture, double x,
                                 std::function<void()> action);
    void toggleSound();
    void showSoundState(bool muted);

    /// These take a set of the sliding buttons.
    void dropIn(unsigned buttons);
    void slideOut(unsigned buttons);

    std::vector<std::pair<unsigned, Ref<Button>>> _sliding;
    Ref<Button> _soundOn;
    Ref<Button> _soundOff;
    std::string _state;
    std::function<void()> _menuCallback;
    Handle _delayedShow;
    bool _keptAwayByPopup = false;
    bool _micError = false;
};

}  // namespace qm
