/*
 * Draws the native stage into an offscreen window of the same size, replacing window and renderer
 * together.
 */
#include "drive/Screen.h"

#include "platform/scene/Stage.h"

namespace drive {

using namespace platform;

int Screen::draw() {
    const PixelSize size = NativeStage::inst().size();
    if (!_window || _window->size() != size) {
        // The renderer goes before the window whose context it was made in.
        _renderer.reset();
        _window.emplace("", size, Window::Mode::offscreen);
        _renderer.emplace();
    }
    const int drawCalls = _renderer->draw(size);
    Renderer::finish();
    return drawCalls;
}

Bitmap Screen::capture() {
    draw();
    return Renderer::readPixels(_window->size());
}

}  // namespace drive
