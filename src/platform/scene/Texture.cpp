/*
 * Holds pages of pixels and the named regions cut from them, and keeps a running total of the
 * memory that the pages take. A page adds its size to the total when made and takes off the same
 * amount when destroyed, so its dimensions must not change in between.
 */
#include "platform/scene/Texture.h"

#include <bit>

#include "platform/runtime/Run.h"

namespace platform {
namespace {

struct Pages {
    // Each page shares this counter, so one that outlives the run's state can still subtract from
    // it.
    std::shared_ptr<std::size_t> liveBytes = std::make_shared<std::size_t>(0);
    std::shared_ptr<TexturePage> white;
};

/// OpenGL ES 2 has mip-maps only for these.
bool hasPowerOfTwoSides(PixelSize size) {
    return std::has_single_bit(static_cast<unsigned>(size.width)) &&
           std::has_single_bit(static_cast<unsigned>(size.height));
}

}  // namespace

TexturePage::TexturePage(Bitmap bitmap, std::filesystem::path source, bool mipmaps)
    : _bitmap(std::move(bitmap)),
      _source(std::move(source)),
      _mipmaps(mipmaps && hasPowerOfTwoSides(_bitmap.size)),
      _liveBytes(runState<Pages>().liveBytes) {
    *_liveBytes += bytes();
}

TexturePage::~TexturePage() {
    *_liveBytes -= bytes();
}

std::vector<std::uint8_t> TexturePage::update(std::vector<std::uint8_t> pixels) {
    // Short data is filled up with zeros and long data cut, so the buffer matches the page's size.
    pixels.resize(std::size_t{4} * _bitmap.size.width * _bitmap.size.height);
    _changed = true;
    return std::exchange(_bitmap.pixels, std::move(pixels));
}

std::size_t TexturePage::liveBytes() {
    return *runState<Pages>().liveBytes;
}

std::size_t TexturePage::bytes() const {
    const std::size_t base = std::size_t{4} * _bitmap.size.width * _bitmap.size.height;
    // The smaller levels add 1/4 + 1/16 and so on, about a third: 64 by 64 pixels take 16384
    // bytes, or 21845 with mip-maps.
    return _mipmaps ? base * 4 / 3 : base;
}

Texture::Texture(std::shared_ptr<TexturePage> page, Rect region, double scale, std::string name)
    : _page(std::move(page)), _region(region), _scale(scale), _name(std::move(name)) {}

Texture::Texture(const std::shared_ptr<TexturePage>& page, double scale, std::string name)
    : Texture(page, {0, 0, static_cast<double>(page->size().width), static_cast<double>(page->size().height)}, scale,
              std::move(name)) {}

// The page is made at the first call and then shared by the whole run.
Texture Texture::white() {
    auto& page = runState<Pages>().white;
    if (!page) {
        page = std::make_shared<TexturePage>(Bitmap{{1, 1}, {255, 255, 255, 255}});
    }
    return Texture(page);
}

// With a region at x = 100 and scale 2, a part at x = 10 lies at 120. The part is not cut to the
// region.
Rect Texture::pixelsOf(const Rect& part) const {
    return {_region.x + part.x * _scale, _region.y + part.y * _scale, part.width * _scale, part.height * _scale};
}

}  // namespace platform
