/*
 * Moves screens and popups through the same steps: build, load while hidden, wait for the old one
 * to animate out, swap, then poll until loaded and show. Screens and popups each have a current
 * and a pending slot, and timers held in handles carry them from step to step. A pending screen
 * makes further screen requests drop out, whereas a pending popup gives way to a newer one if it
 * can be overridden. init() must come before any request, because it creates the layers that both
 * are added to.
 */
#include "core/QMScreenManager.h"

#include "core/QMLogger.h"
#include "core/QMScreenRes.h"
#include "display/popups/UpdatePopups.h"
#include "display/ui/QMUI.h"
#include "platform/runtime/Application.h"

namespace qm {
namespace {

constexpr std::string_view SCREENS_SWAPPED = "screensSwapped";
constexpr double DIMMED = 0.6;

/// Has a screen or popup leave and animate out; returns how long that takes.
Seconds dismiss(AbstractScreen& screen) {
    // Read before leave(), so that leaving cannot affect the answer. A screen that has not
    // finished loading skips hide() and counts as gone after 0 seconds.
    const bool wasBuilt = screen.isLoaded();
    screen.leave();
    return wasBuilt ? screen.hide() : 0s;
}

}  // namespace

QMScreenManager::QMScreenManager() : Singleton("Error: Use ScreenManager.inst instead of the new keyword.") {}

void QMScreenManager::init(Sprite& root) {
    // The root is held as a plain pointer and must outlive its use here. Popups lie above screens
    // because their layer is added second.
    _root = &root;
    _screensLayer = root.add<Sprite>();
    _popupsLayer = root.add<Sprite>();
}

void QMScreenManager::addKnockout(Texture texture) {
    _dimmer = make<Image>(std::move(texture));
    // The image starts 10 units outside the top left corner and is 20 units larger than the
    // screen, so it overlaps each edge by 10.
    _dimmer->setPosition(-10, -10);
    _dimmer->setSize(QMScreenRes::SCREEN_WIDTH() + 20, QMScreenRes::SCREEN_HEIGHT() + 20);
    _dimmer->setSmoothing(Smoothing::none);
    _dimmer->setAlpha(0);
    _dimmer->setVisible(false);
    // Index 0 puts it under the popups in this layer, including one that is already there.
    _popupsLayer->addChildAt(_dimmer, 0);
}

Ref<AbstractScreen> QMScreenManager::requestScreen(const ScreenData& data,
                                                   const std::function<Ref<AbstractScreen>()>& build) {
    const bool wasPending = _pendingScreen != nullptr;
    if (!wasPending) {
        const auto screen = build();
        screen->setData(data);
        QMLogger::log(this, "NEW SCREEN:", screen->id());
        if (!screen->canLoad()) {
            showPopup<PopupErrorGlobalMissing>();
            // The rejected screen never becomes pending, so the current screen stays, and the
            // result is null if there is none yet.
            return _screen;
        }
        QMLogger::log(this, "LOAD NEW SCREEN:", screen->id());
        screen->load();
        screen->setVisible(false);
        _pendingScreen = screen;
    }
    // Copied now because swapScreens() below may empty the pending slot before the return.
    auto requested = _pendingScreen;

    // Drops a collection still due from the last swap; the next swap that unloads a screen sets a
    // new one.
    _garbageCollection.cancel();
    if (_popup && _popup->closeWithScreen()) {
        hidePopups();
    }
    if (!_screen) {
        swapScreens();
    } else if (!wasPending) {
        // Only the request that filled the pending slot starts the exit. A later one finds it
        // under way and just gets the pending screen back.
        QMLogger::log(this, "LEAVING CURRENT SCREEN:", _screen->id());
        _screenStep = after(dismiss(*_screen), [this] { swapScreens(); });
    }
    return requested;
}

void QMScreenManager::whenNoScreenPending(Object& owner, std::function<void()> action) {
    if (!_pendingScreen) {
        action();
        return;
    }
    // The check is made again when the event comes, since another listener may already have asked
    // for a further screen; the action then waits for the next swap.
    owner.listenOnce(*this, SCREENS_SWAPPED,
                     [this, &owner, action = std::move(action)] { whenNoScreenPending(owner, action); });
}

void QMScreenManager::swapScreens() {
    QMLogger::log(this, "ADDING NEW SCREEN:", _pendingScreen->id());
    _screensLayer->addChild(_pendingScreen);
    if (_screen) {
        QMLogger::log(this, "UNLOAD CURRENT SCREEN:", _screen->id());
        _screen->unload();
        _garbageCollection = after(2s, Application::collectGarbage);
    }
    // The slots change before the event goes out, so listeners find the new screen current and
    // nothing pending, and may request another one.
    _screen = std::exchange(_pendingScreen, nullptr);
    showScreenWhenReady();
    dispatch(SCREENS_SWAPPED);
}

void QMScreenManager::showScreenWhenReady() {
    if (!_screen->isLoaded()) {
        // Looks again every 0.1 seconds until loading is done, then leaves ten frames before the
        // screen becomes visible and its show() runs.
        _screenStep = after(0.1s, [this] { showScreenWhenReady(); });
        return;
    }
    _screenStep = afterFrames(10, [this] {
        QMLogger::log(this, "SHOW NEW SCREEN:", _screen->id());
        _screen->setVisible(true);
        _screen->show();
    });
}

Ref<AbstractPopup> QMScreenManager::requestPopup(const ScreenData& data,
                                                 const std::function<Ref<AbstractPopup>()>& build) {
    // A popup that is waiting for its turn holds its place just as it will once it shows.
    if ((_popup && !_popup->canOverride()) || (_pendingPopup && !_pendingPopup->canOverride())) {
        QMLogger::log(this, "CURRENT POPUP CANNOT BE OVERRIDDEN");
        return nullptr;
    }
    QMLogger::log(this, "SHOW POPUP");
    // The refusal above comes before this call, so a refused popup is never constructed.
    auto popup = build();
    popup->setData(data);
    popup->load();
    popup->setVisible(false);
    // Just one popup waits at a time: a newer one takes the slot, and the one it pushes out is
    // unloaded without having been shown.
    if (const auto replaced = std::exchange(_pendingPopup, popup)) {
        replaced->unload();
    }
    if (_popup) {
        // If the current popup is already on its way out, this call returns early and the swap
        // under way picks up the new pending popup.
        hidePopups();
    } else {
        swapPopups();
    }
    return popup;
}

void QMScreenManager::hidePopups() {
    // An active swap means the popup is already leaving, and dismissing it again would repeat its
    // exit.
    if (!_popup || _popupSwap.isActive()) {
        return;
    }
    QMLogger::log(this, "LEAVING CURRENT POPUP:", _popup->id());
    // This handle holds either the loading poll or the CLOSE listener. Cancelling it keeps the
    // leaving popup from being shown late or from causing a second swap.
    _popupWait.cancel();
    _popupSwap = after(dismiss(*_popup), [this] { swapPopups(); });
}

void QMScreenManager::withdrawPopup(const AbstractPopup& popup) {
    if (_popup.get() == &popup) {
        hidePopups();
    } else if (_pendingPopup.get() == &popup) {
        std::exchange(_pendingPopup, nullptr)->unload();
    }
}

void QMScreenManager::swapPopups() {
    // The slot is emptied before unload(), so a popup requested during that call finds no current
    // one and is swapped in at once.
    if (const auto old = std::exchange(_popup, nullptr)) {
        old->unload();
    }
    // The old popup's last steps may have asked for a popup, which is then current already.
    if (_popup) {
        return;
    }
    _popup = std::exchange(_pendingPopup, nullptr);
    if (!_popup) {
        fadeDimmer(0);
        QMUI::inst().popupsGone();
        return;
    }
    _popupsLayer->addChild(_popup);
    showPopupWhenReady();
}

void QMScreenManager::showPopupWhenReady() {
    if (!_popup->isLoaded()) {
        _popupWait = after(0.05s, [this] { showPopupWhenReady(); });
        return;
    }
    if (_popup->needsKnockout()) {
        fadeDimmer(DIMMED);
    }
    _popup->setVisible(true);
    // Unloading a popup ends its dispatch, so those who asked for it, and listened first, hear "close" first.
    _popupWait = listenOnce(*_popup, Event::CLOSE, [this] {
        QMLogger::log(this, "POPUP CLOSED");
        swapPopups();
    });
    // Comes after the listener is in place, so a popup that closes during show() is still noticed.
    _popup->show();
}

void QMScreenManager::fadeDimmer(double alpha) {
    if (_dimmer) {
        _dimmer->tween().autoAlpha(alpha).over(0.25s).ease(Ease::sineInOut);
    }
}

}  // namespace qm
