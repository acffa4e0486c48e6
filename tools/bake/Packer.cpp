#include "Packer.h"

#include <stb_rect_pack.h>

#include <algorithm>

namespace bake {
namespace {

constexpr int WIDTH_STEP = 32;

std::optional<Page> packFullPage(const std::vector<Box>& boxes, int border) {
    return packPage(boxes, MAX_PAGE_SIDE, MAX_PAGE_SIDE, border);
}

Page tightened(Page page, int border) {
    const std::vector<Box> boxes = page.boxes;
    for (int width = WIDTH_STEP; width < MAX_PAGE_SIDE; width += WIDTH_STEP) {
        const auto narrower = packPage(boxes, width, MAX_PAGE_SIDE, border);
        if (narrower && narrower->width * narrower->height < page.width * page.height) {
            page = *narrower;
        }
    }
    return page;
}

}  // namespace

std::optional<Page> packPage(std::vector<Box> boxes, int width, int height, int border) {
    std::vector<stbrp_rect> rects;
    for (const Box& box : boxes) {
        rects.push_back({.w = box.width + 2 * border, .h = box.height + 2 * border});
    }
    std::vector<stbrp_node> nodes(width + 2 * border);
    stbrp_context context;
    stbrp_init_target(&context, width + 2 * border, height + 2 * border, nodes.data(), int(nodes.size()));
    if (!stbrp_pack_rects(&context, rects.data(), int(rects.size()))) {
        return std::nullopt;
    }
    Page page{.boxes = std::move(boxes)};
    for (size_t i = 0; i < rects.size(); ++i) {
        Box& box = page.boxes[i];
        box.x = rects[i].x;
        box.y = rects[i].y;
        page.width = std::max(page.width, box.x + box.width);
        page.height = std::max(page.height, box.y + box.height);
    }
    return page;
}

std::vector<Page> packPages(std::vector<Box> boxes, int border) {
    std::ranges::stable_sort(boxes, {}, [](const Box& box) { return box.width * box.height; });
    std::vector<Page> pages;
    while (!boxes.empty()) {
        std::vector<Box> leftOver;
        std::optional<Page> page;
        while (!(page = packFullPage(boxes, border))) {
            leftOver.insert(leftOver.begin(), boxes.back());
            boxes.pop_back();
        }
        pages.push_back(tightened(*page, border));
        boxes = std::move(leftOver);
    }
    return pages;
}

}  // namespace bake
