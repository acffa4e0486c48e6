#pragma once

#include "platform/runtime/EventDispatcher.h"
#include "platform/runtime/Run.h"

namespace platform {

/// The app as the device sees it: its life in the foreground and the background, and its exit.
class Application : public EventDispatcher, public Singleton<Application> {
public:
    static constexpr std::string_view ACTIVATE = "activate";
    static constexpr std::string_view DEACTIVATE = "deactivate";
    /// A listener holds the exit back with `preventDefault`, and then calls `exit` itself.
    static constexpr std::string_view EXITING = "exiting";
    /// `device().network()` has changed.
    static constexpr std::string_view NETWORK_CHANGE = "networkChange";
    /// An exception escaped from a handler. Data: its message, a `std::string`.
    static constexpr std::string_view UNCAUGHT_ERROR = "uncaughtError";
    /// Input that concerns the screen. Data: the `Input`.
    static constexpr std::string_view SCREEN_INPUT = "screenInput";

    /// "major.minor.build"
    static std::string version();

    /// Hands free memory back to the system.
    static void collectGarbage();

    bool isActive() const { return _active; }

    /// Sends "exiting", and exits unless a listener holds it back.
    void requestExit();

    /// The current frame is the last.
    void exit() { _exited = true; }
    bool hasExited() const { return _exited; }

    void handle(const Input& input);
    void reportUncaught(const std::exception& error);

private:
    void setActive(bool active);

    bool _active = true;
    bool _exited = false;
};

inline Application& application() {
    return Application::inst();
}

}  // namespace platform
