/*
 * Paints textures in four ways: at their own size, as a plain coloured box, in slices with a
 * stretching middle, and as repeated tiles. Each class works out pairs of source and target
 * rectangles and hands them to the painter, which applies place and opacity. For slices,
 * `sourceEdges` cuts the texture, `targetEdges` cuts the box to match, and `cell` pairs the two
 * grids.
 */
#include "platform/scene/Image.h"

namespace platform {
namespace {

/// The four edges of three slices along one axis.
using Edges = std::array<double, 4>;

// Keeps the edges in ascending order inside the texture. For length 100, a middle from 80 to 130
// gives 0, 80, 100, 100, so the last slice is empty.
Edges sourceEdges(double middleStart, double middleEnd, double length) {
    const double start = std::clamp(middleStart, 0.0, length);
    return {0, start, std::clamp(middleEnd, start, length), length};
}

/// Where there is no room for the two outer slices, they shrink in proportion.
Edges targetEdges(const Edges& source, double length) {
    const double first = source[1];
    const double last = source[3] - source[2];
    // Outer slices of 30 and 10 in a length of 20 shrink by 0.5, giving 0, 15, 15, 20 and no
    // middle.
    const double shrink = first + last > length ? length / (first + last) : 1;
    return {0, first * shrink, length - last * shrink, length};
}

Rect cell(const Edges& columns, const Edges& rows, std::size_t column, std::size_t row) {
    return Rect::between({columns[column], rows[row]}, {columns[column + 1], rows[row + 1]});
}

}  // namespace

void Image::setTexture(Texture texture) {
    _texture = std::move(texture);
    invalidate();
}

// The target is the texture's own bounds, so stretching has to come from the painter's matrix.
void Image::paint(const Painter& painter) const {
    painter.draw(_texture, _texture.bounds(), _texture.bounds(), color(), _smoothing);
}

Quad::Quad(double width, double height, Color color) : Box(width, height) {
    setColor(color);
}

void Quad::paint(const Painter& painter) const {
    painter.draw(_white, _white.bounds(), box(), color(), Smoothing::none);
}

// The base is built before `_texture`, so the size is read before the texture is moved from.
SliceImage::SliceImage(Texture texture, Rect middle)
    : Box(texture.width(), texture.height()), _texture(std::move(texture)), _middle(middle) {}

// `middle` is a width, not an end position. The middle spans the full height, which leaves the top
// and bottom rows empty, and the painter skips those.
Ref<SliceImage> SliceImage::horizontal(const Texture& texture, double first, double middle) {
    return make<SliceImage>(texture, Rect{first, 0, middle, texture.height()});
}

Ref<SliceImage> SliceImage::vertical(const Texture& texture, double first, double middle) {
    return make<SliceImage>(texture, Rect{0, first, texture.width(), middle});
}

void SliceImage::paint(const Painter& painter) const {
    const Edges sourceColumns = sourceEdges(_middle.x, _middle.right(), _texture.width());
    const Edges sourceRows = sourceEdges(_middle.y, _middle.bottom(), _texture.height());
    const Edges columns = targetEdges(sourceColumns, box().width);
    const Edges rows = targetEdges(sourceRows, box().height);
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column) {
            painter.draw(_texture, cell(sourceColumns, sourceRows, column, row), cell(columns, rows, column, row),
                         color(), Smoothing::bilinear);
        }
    }
}

TiledImage::TiledImage(Texture texture) : Box(texture.width(), texture.height()), _texture(std::move(texture)) {}

void TiledImage::paint(const Painter& painter) const {
    const Rect whole = _texture.bounds();
    // With a tile of no width or height the loops below would never advance.
    if (whole.isEmpty()) {
        return;
    }
    for (int row = 0; row * whole.height < box().height; ++row) {
        for (int column = 0; column * whole.width < box().width; ++column) {
            // Tiles at the right and bottom are cut, not squeezed: in a box 250 wide, the third
            // tile of 100 draws only its first 50.
            const Rect tile = box().intersected({column * whole.width, row * whole.height, whole.width, whole.height});
            painter.draw(_texture, {0, 0, tile.width, tile.height}, tile, color(), _smoothing);
        }
    }
}

}  // namespace platform
