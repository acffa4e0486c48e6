#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Geometry.h"

namespace platform {

/// Pixels as RGBA bytes with premultiplied alpha, the top row first.
struct Bitmap {
    PixelSize size;
    std::vector<std::uint8_t> pixels;
};

/// One picture on the GPU: an atlas, a font's page, a film's frame.
class TexturePage {
public:
    /// A page with a source file lets go of its pixels once they are on the GPU, and reads the file again if the
    /// context is lost.
    explicit TexturePage(Bitmap bitmap, std::filesystem::path source = {}, bool mipmaps = false);
    TexturePage(const TexturePage&) = delete;
    TexturePage& operator=(const TexturePage&) = delete;
    ~TexturePage();

    PixelSize size() const { return _bitmap.size; }

    /// Empty once a page with a source file is on the GPU.
    const std::vector<std::uint8_t>& pixels() const { return _bitmap.pixels; }

    /// Takes new pixels of the same size, and hands back the old ones' memory. Call `invalidate` of what shows them.
    std::vector<std::uint8_t> update(std::vector<std::uint8_t> pixels);

    /// The memory of all the run's pages.
    static std::size_t liveBytes();

private:
    friend class Renderer;

    std::size_t bytes() const;

    Bitmap _bitmap;
    std::filesystem::path _source;
    bool _mipmaps;
    bool _changed = false;
    std::shared_ptr<std::size_t> _liveBytes;
    /// The renderer's own record of the page.
    std::shared_ptr<void> _uploaded;
};

/// A named part of a page, which it keeps alive. The empty texture has no size and draws nothing.
class Texture {
public:
    Texture() = default;

    /// `region` is in pixels, and `scale` of them make one logical unit.
    Texture(std::shared_ptr<TexturePage> page, Rect region, double scale, std::string name);

    /// The whole of a page.
    explicit Texture(const std::shared_ptr<TexturePage>& page, double scale = 1, std::string name = {});

    /// One white pixel, to be stretched and tinted.
    static Texture white();

    explicit operator bool() const { return _page != nullptr; }

    double width() const { return _region.width / _scale; }
    double height() const { return _region.height / _scale; }
    Rect bounds() const { return {0, 0, width(), height()}; }
    double scale() const { return _scale; }
    const std::string& name() const { return _name; }
    const std::shared_ptr<TexturePage>& page() const { return _page; }

    /// Where a part of the texture, given in logical units, lies on the page.
    Rect pixelsOf(const Rect& part) const;

    /// A part of the texture, given in logical units, under the same name.
    Texture sub(const Rect& part) const { return {_page, pixelsOf(part), _scale, _name}; }

private:
    std::shared_ptr<TexturePage> _page;
    Rect _region;
    double _scale = 1;
    std::string _name;
};

}  // namespace platform
