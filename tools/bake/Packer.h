#pragma once

#include <optional>
#include <span>
#include <vector>

namespace bake {

/// The longest side of a texture, in pixels, that every device can hold.
inline constexpr int MAX_PAGE_SIDE = 2048;

struct Box {
    size_t index = 0;  ///< The caller's own, to recognise the box by.
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;

    int area() const { return width * height; }
};

struct Page {
    int width = 0;
    int height = 0;
    std::vector<Box> boxes;
};

/// Places all `boxes` within the given size, each with `border` free pixels round it except at the page's own edge.
/// The page is cropped to what they cover.
std::optional<Page> packPage(std::vector<Box> boxes, int width, int height, int border);

/// All `boxes` on one page, of the shape that wastes least.
std::optional<Page> tightestPage(std::span<const Box> boxes, int border);

/// Spreads `boxes`, none of them larger than a page, over pages of little area. The smallest share the first page:
/// they are the ones drawn in long runs, which a change of texture would break.
std::vector<Page> packPages(std::vector<Box> boxes, int border);

}  // namespace bake
