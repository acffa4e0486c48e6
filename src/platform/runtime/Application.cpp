#include "platform/runtime/Application.h"

#include <malloc.h>

#include "platform/runtime/Trace.h"

namespace platform {

std::string Application::version() {
    return QUAGMARSH_VERSION;
}

void Application::collectGarbage() {
    // What was disposed has been freed by then; only the allocator still holds on to it.
    malloc_trim(0);
}

void Application::requestExit() {
    Event event(EXITING);
    // Whatever a listener throws, the user still gets out.
    Loop::protect([&] { dispatchEvent(event); });
    if (!event.isDefaultPrevented()) {
        exit();
    }
}

void Application::handle(const Input& input) {
    const auto* signal = std::get_if<input::Signal>(&input);
    if (signal == nullptr) {
        dispatch(SCREEN_INPUT, input);
        return;
    }
    switch (*signal) {
        case input::Signal::activate: setActive(true); break;
        case input::Signal::deactivate: setActive(false); break;
        case input::Signal::exitRequested: requestExit(); break;
        case input::Signal::networkChanged: dispatch(NETWORK_CHANGE); break;
        case input::Signal::exposed:
        case input::Signal::contextRestored: dispatch(SCREEN_INPUT, input); break;
    }
}

void Application::setActive(bool active) {
    if (std::exchange(_active, active) != active) {
        dispatch(active ? ACTIVATE : DEACTIVATE);
    }
}

void Application::reportUncaught(const std::exception& error) {
    trace(this, "UNCAUGHT ERROR:", error.what());
    device().observe("error", error.what());
    dispatch(UNCAUGHT_ERROR, std::string(error.what()));
}

}  // namespace platform
