#include "platform/desktop/DesktopDevice.h"

#include <SDL.h>
#include <gio/gio.h>
#include <sys/utsname.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <random>
#include <thread>

#include "platform/desktop/DesktopNotifications.h"
#include "platform/runtime/Application.h"
#include "platform/scene/Stage.h"

namespace platform {
namespace {

std::atomic<bool> exitSignalled = false;

void catchSignals() {
    for (const int signal : {SIGINT, SIGTERM}) {
        std::signal(signal, [](int) { exitSignalled = true; });
    }
    std::signal(SIGPIPE, SIG_IGN);
}

DeviceFacts factsOf(const Window& window) {
    DeviceFacts facts{
        .graphics = Renderer::description(), .screen = window.size(), .contentScale = window.pixelRatio()};
    if (utsname system{}; uname(&system) == 0) {
        facts.os = std::string("Linux ") + system.release;
    }
    if (float density = 0; SDL_GetDisplayDPI(0, &density, nullptr, nullptr) == 0) {
        facts.dotsPerInch = density;
    }
    return facts;
}

}  // namespace

DesktopDevice::DesktopDevice(Setup setup)
    : _setup(std::move(setup)),
      _loudspeaker(_setup.listen),
      _window(_setup.title, _setup.size, _setup.fullscreen ? Window::Mode::fullscreen : Window::Mode::windowed),
      _hand(nullptr, SDL_FreeCursor),
      _facts(factsOf(_window)) {
    catchSignals();
}

void DesktopDevice::runUntilExit() {
    drawIfChanged();
    writeTrace("[object DesktopDevice] FIRST PICTURE");
    Clock::time_point due = Clock::now();
    while (!application().hasExited()) {
        drawIfChanged();
        _loudspeaker.update(uptime());
        due = std::max(due + std::chrono::duration_cast<Clock::duration>(FRAME_TIME), Clock::now());
        std::this_thread::sleep_until(due);
        Run::current().step();
    }
}

void DesktopDevice::drawIfChanged() {
    if (takeScreenChanged()) {
        _renderer.draw(_window.size(), screenOrigin());
        _window.present();
    }
}

WallTime DesktopDevice::wallClock() const {
    return std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

std::uint64_t DesktopDevice::randomSeed() {
    std::random_device source;
    return std::uint64_t{source()} << 32U | source();
}

std::vector<Input> DesktopDevice::takeInput() {
    std::vector<Input> input;
    for (SDL_Event event; SDL_PollEvent(&event) != 0;) {
        translate(event, input);
    }
    if (exitSignalled.exchange(false)) {
        input.emplace_back(input::Signal::exitRequested);
    }
    if (!_setup.alwaysReachable) {
        // The network monitor does its work on GLib's main context.
        g_main_context_iteration(nullptr, FALSE);
        const Network now = network();
        if (std::exchange(_lastNetwork, now).value_or(now) != now) {
            input.emplace_back(input::Signal::networkChanged);
        }
    }
    return input;
}

void DesktopDevice::translate(const SDL_Event& event, std::vector<Input>& input) {
    switch (event.type) {
        case SDL_QUIT: input.emplace_back(input::Signal::exitRequested); break;
        case SDL_WINDOWEVENT: translateWindowEvent(event.window.event, input); break;
        case SDL_MOUSEMOTION: {
            const bool isDown = (event.motion.state & SDL_BUTTON_LMASK) != 0;
            input.emplace_back(touchAt(isDown ? TouchPhase::moved : TouchPhase::hover, event.motion.x, event.motion.y));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                const bool isDown = event.type == SDL_MOUSEBUTTONDOWN;
                input.emplace_back(
                    touchAt(isDown ? TouchPhase::began : TouchPhase::ended, event.button.x, event.button.y));
            }
            break;
        case SDL_RENDER_DEVICE_RESET:
            _window.createContext();
            _renderer = Renderer();
            input.emplace_back(input::Signal::contextRestored);
            input.emplace_back(input::Resize{screenSize()});
            break;
        default: break;
    }
}

void DesktopDevice::translateWindowEvent(int kind, std::vector<Input>& input) {
    switch (kind) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: input.emplace_back(input::Signal::deactivate); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: input.emplace_back(input::Signal::activate); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: input.emplace_back(input::Resize{screenSize()}); [[fallthrough]];
        case SDL_WINDOWEVENT_EXPOSED: input.emplace_back(input::Signal::exposed); break;
        default: break;
    }
}

input::Touch DesktopDevice::touchAt(TouchPhase phase, int x, int y) const {
    const Point origin = screenOrigin();
    const double ratio = _window.pixelRatio();
    return {phase, {x * ratio - origin.x, y * ratio - origin.y}};
}

PixelSize DesktopDevice::screenSize() const {
    const PixelSize window = _window.size();
    const auto [width, height] = _facts.screen;
    const double scale =
        std::min(static_cast<double>(window.width) / width, static_cast<double>(window.height) / height);
    const auto scaled = [scale](int side) { return std::max(static_cast<int>(std::lround(side * scale)), 1); };
    return {scaled(width), scaled(height)};
}

Point DesktopDevice::screenOrigin() const {
    const PixelSize window = _window.size();
    const PixelSize screen = screenSize();
    return {std::floor((window.width - screen.width) / 2.0), std::floor((window.height - screen.height) / 2.0)};
}

Network DesktopDevice::network() const {
    if (_setup.alwaysReachable) {
        return Network::up;
    }
    GNetworkMonitor* monitor = g_network_monitor_get_default();
    if (g_network_monitor_get_network_available(monitor) == FALSE) {
        return Network::down;
    }
    return g_network_monitor_get_network_metered(monitor) == FALSE ? Network::up : Network::mobile;
}

std::uint64_t DesktopDevice::freeSpace(const std::filesystem::path& folder) const {
    // A folder that is yet to be made will lie on the disk of the nearest one above it.
    std::error_code error;
    for (auto path = std::filesystem::absolute(folder, error);; path = path.parent_path()) {
        const std::filesystem::space_info space = std::filesystem::space(path, error);
        if (!error || !path.has_relative_path()) {
            return error ? 0 : space.available;
        }
    }
}

void DesktopDevice::setKeepAwake(bool keepAwake) {
    if (keepAwake) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

void DesktopDevice::setPointer(Pointer pointer) {
    if (!_hand) {
        _hand.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND));
    }
    SDL_SetCursor(pointer == Pointer::hand && _hand ? _hand.get() : SDL_GetDefaultCursor());
}

std::unique_ptr<Microphone> DesktopDevice::openMicrophone() {
    return _setup.listen.empty() ? openDefaultMicrophone() : microphoneHearing(_setup.listen, *this);
}

std::shared_ptr<LocalNotifications> DesktopDevice::openNotifications() {
    return make<DesktopNotifications>();
}

void DesktopDevice::writeTrace(std::string_view line) {
    if (_setup.trace) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
}

}  // namespace platform
