#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace bake {

/// A picture in memory that Cairo can draw on and from: premultiplied ARGB, transparent at first.
class Bitmap {
public:
    using Canvas = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

    Bitmap() : Bitmap(0, 0) {}
    Bitmap(int width, int height);

    int width() const { return cairo_image_surface_get_width(surface()); }
    int height() const { return cairo_image_surface_get_height(surface()); }
    cairo_surface_t* surface() const { return _surface.get(); }
    std::span<uint32_t> pixels() const;
    Canvas canvas() { return {cairo_create(surface()), cairo_destroy}; }

    /// Copies `source` to (x, y) and repeats its edges `border` pixels outwards, as far as this bitmap reaches.
    void paste(const Bitmap& source, int x, int y, int border);

    /// The bytes of a PNG file, with straight alpha.
    std::string png() const;

private:
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> _surface;
};

}  // namespace bake
