#include "platform/desktop/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <stdexcept>

#ifdef __SANITIZE_ADDRESS__
// Graphics drivers keep caches in their own globals, which look like leaks once the driver has been unloaded.
// Leaving it loaded is better than a suppression: a real leak in a call to the driver is still reported.
extern "C" int dlclose(void* /*library*/) noexcept {
    return 0;
}

// SDL never releases the PulseAudio requests that it makes when a sound device comes or goes, and it keeps its
// D-Bus connection, which libdbus frees only at a shutdown that SDL 2.26 leaves to the program, to the end.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:pa_xmalloc\nleak:libdbus-1.so";
}

// The runtime guesses the extent of a block of dynamic thread-local storage from a header that glibc no longer
// writes, so a block that happens to begin 16 bytes into a page reads as a vast range, and the leak check at exit
// crashes on it. glibc takes those blocks from malloc, where the leak check finds them anyway.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif

namespace platform {
namespace {

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}

}  // namespace

SdlSubsystem::SdlSubsystem(unsigned flags) : _flags(flags) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    _started = SDL_InitSubSystem(flags) == 0;
}

SdlSubsystem::~SdlSubsystem() {
    if (_started) {
        SDL_QuitSubSystem(_flags);
    }
    if (SDL_WasInit(0) == 0) {
        SDL_Quit();
    }
}

unsigned Window::chooseDriver(Mode mode) {
    // Left to itself SDL falls back on a driver that shows nothing, and the app would run unseen.
    if (mode == Mode::offscreen) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    } else if (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, isSet("WAYLAND_DISPLAY") ? "x11,wayland" : "x11");
    } else if (!isSet("SDL_VIDEODRIVER")) {
        throw std::runtime_error("there is no display to open a window on");
    }
    // The first click on a window in the background is a touch like any other.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    return SDL_INIT_VIDEO;
}

Window::Window(const std::string& title, PixelSize size, Mode mode)
    : _video(chooseDriver(mode)), _window(nullptr, SDL_DestroyWindow), _context(nullptr, SDL_GL_DeleteContext) {
    if (!_video.isStarted()) {
        fail("cannot open the display");
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const auto channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) {
        SDL_GL_SetAttribute(channel, 8);
    }
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    if (SDL_DisplayMode desktop; mode == Mode::fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        size = {desktop.w, desktop.h};
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    _window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                   size.height, flags));
    if (!_window) {
        fail("cannot open a window");
    }
    createContext();
}

void Window::createContext() {
    _context.reset();
    _context.reset(SDL_GL_CreateContext(_window.get()));
    if (!_context) {
        fail("cannot use OpenGL ES 2");
    }
    // The loop keeps its own 60 frames a second, whatever the monitor's rate.
    SDL_GL_SetSwapInterval(0);
}

PixelSize Window::size() const {
    PixelSize size;
    SDL_GL_GetDrawableSize(_window.get(), &size.width, &size.height);
    return {std::max(size.width, 1), std::max(size.height, 1)};
}

double Window::pixelRatio() const {
    int width = 0;
    SDL_GetWindowSize(_window.get(), &width, nullptr);
    return static_cast<double>(size().width) / std::max(width, 1);
}

void Window::present() {
    SDL_GL_SwapWindow(_window.get());
}

}  // namespace platform
