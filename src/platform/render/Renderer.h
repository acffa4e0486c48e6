#pragma once

#include "platform/render/Batch.h"

namespace platform {

/// Draws the run's display list and native stage with OpenGL ES 2. A renderer belongs to the context that is current
/// when it is made; after a lost context make a new one, and the textures come back by themselves.
class Renderer {
public:
    /// Throws `std::runtime_error` when the context cannot run the shaders.
    Renderer();

    /// The current context's driver.
    static std::string description();

    /// Draws one frame into a surface of that size, with the screen's top left corner at `origin`, and returns how
    /// many draw calls it took.
    int draw(PixelSize surface, Point origin = {});

    /// Waits for the GPU.
    static void finish();

    /// What was drawn last.
    static Bitmap readPixels(PixelSize surface);

private:
    struct Vertex {
        float x;
        float y;
        float u;
        float v;
        std::array<std::uint8_t, 4> color;
    };

    struct Uploaded;

    void appendVertices(const PaintedQuad& quad);
    void bind(TexturePage& page, Smoothing smoothing);
    static void upload(TexturePage& page);

    /// Lets an uploaded page know whether its context is still there.
    std::shared_ptr<const int> _context = std::make_shared<const int>();
    int _scaleUniform = 0;
    DrawList _list;
    std::vector<Vertex> _vertices;
};

}  // namespace platform
