#pragma once

#include <optional>

#include "platform/desktop/Window.h"
#include "platform/render/Renderer.h"

namespace drive {

/// The real renderer on a surface that nobody sees. The surface is made when it is first needed, and anew, with a
/// new context, when the screen's size has changed.
class Screen {
public:
    /// Draws the current run and waits for the GPU. Returns the number of draw calls.
    int draw();

    /// Draws, and returns the picture.
    platform::Bitmap capture();

private:
    std::optional<platform::Window> _window;
    std::optional<platform::Renderer> _renderer;
};

}  // namespace drive
