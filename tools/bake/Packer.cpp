#include "Packer.h"

#include <stb_rect_pack.h>

#include <algorithm>
#include <array>
#include <map>

namespace bake {
namespace {

constexpr int SIDE_STEP = 32;

/// How many different ends are tried for each page, going back from the fullest.
constexpr int ENDS_TRIED = 8;

/// The pixels that one more page has to save, since it may cost draw calls.
constexpr long PAGE_COST = 50'000;

/// Boxes are placed from the largest down. No one measure of "largest" suits every sheet.
using Measure = int (*)(const Box&);
constexpr std::array<Measure, 3> MEASURES{
    [](const Box& box) { return box.height * MAX_PAGE_SIDE + box.width; },
    [](const Box& box) { return box.width * MAX_PAGE_SIDE + box.height; },
    [](const Box& box) { return box.area(); },
};

std::optional<Page> packInOrder(std::vector<Box> boxes, int width, int height, int border) {
    std::vector<stbrp_node> nodes(width + 2 * border);
    stbrp_context context;
    stbrp_init_target(&context, width + 2 * border, height + 2 * border, nodes.data(), int(nodes.size()));
    Page page{.boxes = std::move(boxes)};
    for (Box& box : page.boxes) {
        stbrp_rect rect{.w = box.width + 2 * border, .h = box.height + 2 * border};
        if (!stbrp_pack_rects(&context, &rect, 1)) {
            return std::nullopt;
        }
        box.x = rect.x;
        box.y = rect.y;
        page.width = std::max(page.width, box.x + box.width);
        page.height = std::max(page.height, box.y + box.height);
    }
    return page;
}

/// Mirrors a page in its diagonal.
Page transposed(Page page) {
    std::swap(page.width, page.height);
    for (Box& box : page.boxes) {
        std::swap(box.width, box.height);
        std::swap(box.x, box.y);
    }
    return page;
}

long area(const Page& page) {
    return long{page.width} * page.height;
}

void keepSmaller(std::optional<Page>& best, std::optional<Page> other) {
    if (other && (!best || area(*other) < area(*best))) {
        best = std::move(other);
    }
}

struct Plan {
    long cost = 0;
    std::vector<Page> pages;
};

/// The cheapest way to cut a row of boxes into pages. `known` holds those of its tails, by their lengths.
const Plan& cheapestPlan(std::span<const Box> boxes, int border, std::map<size_t, Plan>& known) {
    const auto [entry, isNew] = known.try_emplace(boxes.size());
    Plan& best = entry->second;
    for (size_t end = boxes.size(), tried = 0; isNew && end > 0 && tried < ENDS_TRIED; --end) {
        if (auto page = tightestPage(boxes.first(end), border)) {
            Plan plan = cheapestPlan(boxes.subspan(end), border, known);
            plan.cost += area(*page) + PAGE_COST;
            plan.pages.insert(plan.pages.begin(), std::move(*page));
            if (tried++ == 0 || plan.cost < best.cost) {
                best = std::move(plan);
            }
        }
    }
    return best;
}

}  // namespace

std::optional<Page> packPage(std::vector<Box> boxes, int width, int height, int border) {
    std::optional<Page> best;
    for (const Measure measure : MEASURES) {
        std::ranges::stable_sort(boxes, std::greater(), measure);
        keepSmaller(best, packInOrder(boxes, width, height, border));
    }
    if (best) {
        std::ranges::sort(best->boxes, {}, &Box::index);
    }
    return best;
}

std::optional<Page> tightestPage(std::span<const Box> boxes, int border) {
    const Page upright{.boxes = {boxes.begin(), boxes.end()}};
    const Page sideways = transposed(upright);
    std::optional<Page> best;
    for (int side = MAX_PAGE_SIDE; side > 0; side -= SIDE_STEP) {
        keepSmaller(best, packPage(upright.boxes, side, MAX_PAGE_SIDE, border));
        if (const auto page = packPage(sideways.boxes, side, MAX_PAGE_SIDE, border)) {
            keepSmaller(best, transposed(*page));
        }
        if (!best) {
            break;
        }
    }
    return best;
}

std::vector<Page> packPages(std::vector<Box> boxes, int border) {
    std::ranges::stable_sort(boxes, {}, &Box::area);
    std::map<size_t, Plan> known;
    return cheapestPlan(boxes, border, known).pages;
}

}  // namespace bake
