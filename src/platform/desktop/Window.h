#pragma once

#include <memory>
#include <string>

#include "platform/runtime/Geometry.h"

struct SDL_Window;

namespace platform {

/// Keeps some of SDL's subsystems started.
class SdlSubsystem {
public:
    explicit SdlSubsystem(unsigned flags);
    SdlSubsystem(const SdlSubsystem&) = delete;
    SdlSubsystem& operator=(const SdlSubsystem&) = delete;
    ~SdlSubsystem();

    bool isStarted() const { return _started; }

private:
    unsigned _flags;
    bool _started;
};

/// A surface with an OpenGL ES 2 context, which is current for as long as the window lives.
class Window {
public:
    enum class Mode { windowed, fullscreen, offscreen };

    /// Throws `std::runtime_error` when there is no display or no such context.
    Window(const std::string& title, PixelSize size, Mode mode);

    PixelSize size() const;

    /// How many pixels make one unit of the window system's.
    double pixelRatio() const;

    /// Shows what was drawn.
    void present();

    /// Replaces a context that was lost.
    void createContext();

private:
    static unsigned chooseDriver(Mode mode);

    SdlSubsystem _video;
    std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> _window;
    std::unique_ptr<void, void (*)(void*)> _context;
};

}  // namespace platform
