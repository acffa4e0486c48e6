/*
 * Lays menu items out in a row and turns touches into selection, dragging and throwing. A touch on
 * an item concerns two handlers: handleScrollTouch() decides whether the finger is scrolling, and
 * handleItemTouch() selects only if it is not, with `_scrolling` as the link between them.
 * layOut() runs after every change of entries, view or item size and brings the row back within
 * its limits. The scroll bar follows the row's position.
 */
#include "framework/controls/MenuList.h"

#include <cmath>

#include "framework/controls/ControlFactory.h"

namespace lv {
namespace {

using namespace platform;

constexpr double GAP = 6;
constexpr double PADDING = 8;
/// A finger that moves less than this is still tapping.
constexpr double SCROLL_THRESHOLD = 8;
/// How much of the finger's way the row follows beyond its ends.
constexpr double ELASTICITY = 0.33;

}  // namespace

MenuList::MenuList()
    : _view(add<Quad>(0, 0)), _row(add<Sprite>()), _scrollBar(ControlFactory::horizontalScrollBarFactory()) {
    _view->setAlpha(0);
    // Added after the view and the row, so that it floats above them.
    addChild(_scrollBar);
    onTouch(*this, [this](const Touch& touch) { handleScrollTouch(touch); });
}

void MenuList::setEntries(const std::vector<MenuEntry>& entries) {
    _row->disposeChildren();
    _items.clear();
    for (const auto& entry : entries) {
        // `item` refers to the renderer and not to its slot in `_items`, so the handlers below
        // stay valid when the vector grows.
        auto& item = *_items.emplace_back(_row->add<MenuItemRenderer>(entry));
        listen(item, MenuItemRenderer::RESIZE, [this] { layOut(); });
        onTouch(item, [this, &item](const Touch& touch) { handleItemTouch(item, touch); });
    }
    _row->setX(0);
    layOut();
}

void MenuList::setViewSize(double width, double height) {
    _view->setSize(width, height);
    _scrollBar->setY(height - PADDING - _scrollBar->style().height);
    layOut();
}

void MenuList::layOut() {
    double x = PADDING;
    for (const auto& item : _items) {
        item->setPosition(x, std::round((_view->height() - item->height()) / 2));
        x += item->width() + GAP;
    }
    // The loop leaves one gap too many. Three items of 50 end at x = 8 + 3 * 56 = 176, so the row
    // is 176 - 6 + 8 = 178 wide.
    _rowWidth = x - GAP + PADDING;
    // A running glide aims at limits that may have changed with the row's width or the view.
    _row->stopTweens();
    // Needs the new `_rowWidth`. lowestX() is at most 0, as clamp requires: a row of 178 in a view
    // of 100 may stand between -78 and 0.
    _row->setX(std::clamp(_row->x(), lowestX(), 0.0));
    _scrollBar->fade();
}

void MenuList::handleItemTouch(MenuItemRenderer& item, const Touch& touch) {
    // Lifting the finger outside the item cancels the tap.
    if (touch.phase != TouchPhase::ended || _scrolling || !item.stageBounds().contains(touch.position)) {
        return;
    }
    for (const auto& each : _items) {
        each->setSelected(each.get() == &item);
    }
    if (touch.tapCount == 2) {
        dispatch(DOUBLE_TAP, item.data());
    }
}

void MenuList::handleScrollTouch(const Touch& touch) {
    if (touch.phase == TouchPhase::began) {
        _row->stopTweens();
        _touchStartX = touch.position.x;
        _rowStartX = _row->x();
        // Cleared here and not when the touch ends, so that the item's handler still sees at the
        // end that this touch was a scroll.
        _scrolling = false;
        _speed.track([this] { return _row->x(); });
    } else if (touch.phase == TouchPhase::moved) {
        const double way = touch.position.x - _touchStartX;
        // Once set it holds for the rest of the touch, so a finger that returns to its start does
        // not tap. A row that fits never scrolls.
        _scrolling = _scrolling || (lowestX() < 0 && std::abs(way) > SCROLL_THRESHOLD);
        if (_scrolling) {
            // Within the limits both ends of the lerp are equal and the row follows the finger
            // exactly. Pulled 30 beyond its left end, at 0, it moves 0.33 * 30 = 9.9.
            _row->setX(std::lerp(std::clamp(_rowStartX + way, lowestX(), 0.0), _rowStartX + way, ELASTICITY));
            showScrollBar();
        }
    } else if (touch.phase == TouchPhase::ended) {
        // Runs after a tap as well: the touch may have halted an earlier throw, and this one
        // brings the row to rest within its limits and lets the bar fade.
        auto& glide = tween(_row).throwX(
            {.velocity = _speed.velocity(), .min = lowestX(), .max = 0, .minDuration = 0.3s, .maxDuration = 2s});
        glide.then([this] { _scrollBar->fade(); });
        // A mere tap does not bring up the bar.
        if (_scrolling) {
            glide.onUpdate([this] { showScrollBar(); });
        }
        // Follows the glide, which reads the velocity.
        _speed.stop();
    }
}

void MenuList::showScrollBar() {
    // The row's x is 0 or negative within its limits, so its negation is the distance scrolled:
    // -78 gives 78, the far end for a row of 178 in a view of 100.
    _scrollBar->show(_view->width(), _rowWidth, -_row->x());
}

}  // namespace lv
