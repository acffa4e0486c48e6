/*
 * Renders the chosen pictures in parallel, sets them out in rows and paints them with their labels
 * on one bitmap. The layout needs the rendered sizes, and the bitmap needs the finished layout, so
 * drawing comes last.
 */
#include "Preview.h"

#include <algorithm>

namespace bake {
namespace {

constexpr int ROW_WIDTH = 1600;
constexpr int GAP = 12;
constexpr int LABEL_HEIGHT = 18;
constexpr int LABEL_SIZE = 13;
constexpr int LETTER_WIDTH = 7;

struct Cell {
    std::string label;
    Bitmap image;
    int x = 0;
    int y = 0;
};

/// Sets the cells in rows, and gives a bitmap that holds them all.
Bitmap arrange(std::vector<Cell>& cells) {
    int x = GAP;
    int y = GAP;
    int right = 0;
    int bottom = 0;
    for (Cell& cell : cells) {
        // The label's width is estimated, not measured. A picture 100 wide with a label of 20
        // characters takes max(100, 140) + 12 = 152 pixels.
        const int width = std::max(cell.image.width(), int(cell.label.size()) * LETTER_WIDTH) + GAP;
        // The first cell of a row is never moved on, so one wider than the whole row gets a row to
        // itself and widens the bitmap.
        if (x > GAP && x + width > ROW_WIDTH) {
            x = GAP;
            // `bottom` already includes the gap under the tallest cell so far.
            y = bottom;
        }
        cell.x = x;
        cell.y = y + LABEL_HEIGHT;
        x += width;
        right = std::max(right, x);
        bottom = std::max(bottom, cell.y + cell.image.height() + GAP);
    }
    return {right, bottom};
}

void draw(cairo_t* pen, const Cell& cell) {
    cairo_set_source_rgb(pen, 1, 1, 1);
    cairo_move_to(pen, cell.x, cell.y - 5);
    cairo_show_text(pen, cell.label.c_str());
    // A middle tone shows the picture's bounds, and both white and ink shapes on it.
    cairo_set_source_rgb(pen, 0.47, 0.53, 0.6);
    cairo_rectangle(pen, cell.x, cell.y, cell.image.width(), cell.image.height());
    cairo_fill(pen);
    cairo_set_source_surface(pen, cell.image.surface(), cell.x, cell.y);
    cairo_paint(pen);
}

}  // namespace

Bitmap preview(const Sheet& sheet, const std::vector<std::string>& names, double scale) {
    std::vector<Cell> cells(names.empty() ? sheet.pictures().size() : names.size());
    inParallel(cells.size(), [&](size_t i) {
        // Each task fills the cell of its own index, which keeps the order of the names whichever
        // finishes first.
        const auto& picture = names.empty() ? sheet.pictures()[i] : sheet.picture(names[i]);
        cells[i] = {fmt::format("{} {}x{}", picture.name, picture.width, picture.height), sheet.render(picture, scale)};
    });
    Bitmap contactSheet = arrange(cells);
    const auto pen = contactSheet.canvas();
    cairo_set_source_rgb(pen.get(), 0.3, 0.35, 0.42);
    cairo_paint(pen.get());
    cairo_select_font_face(pen.get(), "Roboto", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(pen.get(), LABEL_SIZE);
    for (const Cell& cell : cells) {
        draw(pen.get(), cell);
    }
    return contactSheet;
}

}  // namespace bake
