#pragma once

#include "display/popups/AbstractPopup.h"
#include "display/screens/IBackgroundScreen.h"
#include "platform/runtime/Run.h"

namespace qm {

/// Owns what the user sees above the permanent background: one current screen and at most one current popup. A new
/// one is built and loads at once, while the old one animates out.
class QMScreenManager : public EventDispatcher, public Singleton<QMScreenManager> {
public:
    QMScreenManager();

    void init(Sprite& root);

    template <class Background>
    void addBackground() {
        const auto background = make<Background>();
        background->load();
        _root->addChildAt(background, 0);
        _background = background;
    }

    template <class Bar>
    void addUI() {
        _root->add<Bar>();
    }

    /// Builds the dimmer. Popups before this have none.
    void addKnockout(Texture texture);

    /// Returns the screen that will be shown: the new one, or one that is pending already (this request is then
    /// dropped), or the current one if the new one's content is missing. `arguments` go to the constructor.
    template <class Screen, class... Arguments>
    Ref<AbstractScreen> showScreen(const ScreenData& data = {}, Arguments&&... arguments) {
        return requestScreen(data, [&] { return make<Screen>(std::forward<Arguments>(arguments)...); });
    }

    bool hasPendingScreen() const { return _pendingScreen != nullptr; }

    /// Runs `action` as soon as no screen is pending, which may be now: for a request that must not be dropped.
    void whenNoScreenPending(Object& owner, std::function<void()> action);

    /// Returns the new popup, or null when a popup that cannot be overridden refuses it.
    template <class Popup, class... Arguments>
    Ref<AbstractPopup> showPopup(const ScreenData& data = {}, Arguments&&... arguments) {
        return requestPopup(data, [&] { return make<Popup>(std::forward<Arguments>(arguments)...); });
    }

    /// Hides the current popup, if any.
    void hidePopups();

    /// Hides this popup if it is current, drops it if it is still waiting for its turn, and leaves any other alone.
    void withdrawPopup(const AbstractPopup& popup);

    static IBackgroundScreen& bg() { return *inst()._background; }
    static const Ref<AbstractScreen>& curScreen() { return inst()._screen; }
    static const Ref<AbstractPopup>& curPopup() { return inst()._popup; }

private:
    Ref<AbstractScreen> requestScreen(const ScreenData& data, const std::function<Ref<AbstractScreen>()>& build);
    void swapScreens();
    void showScreenWhenReady();

    Ref<AbstractPopup> requestPopup(const ScreenData& data, const std::function<Ref<AbstractPopup>()>& build);
    void swapPopups();
    void showPopupWhenReady();
    void fadeDimmer(double alpha);

    Sprite* _root = nullptr;
    Ref<Sprite> _screensLayer;
    Ref<Sprite> _popupsLayer;
    Ref<Image> _dimmer;
    Ref<IBackgroundScreen> _background;

    Ref<AbstractScreen> _screen;
    Ref<AbstractScreen> _pendingScreen;
    Handle _screenStep;
    Handle _garbageCollection;

    Ref<AbstractPopup> _popup;
    Ref<AbstractPopup> _pendingPopup;
    Handle _popupWait;
    Handle _popupSwap;
};

}  // namespace qm
