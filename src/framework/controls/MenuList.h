#pragma once

#include "framework/controls/Controls.h"
#include "framework/controls/MenuItemRenderer.h"
#include "platform/scene/VelocityTracker.h"

namespace lv {

/// A row of menu items, of which a tap selects one. When they do not all fit, the row is dragged and thrown, with
/// elastic ends.
class MenuList : public platform::Sprite {
public:
    /// Data: the item's `MenuEntry`.
    static constexpr std::string_view DOUBLE_TAP = "doubleTap";

    MenuList();

    /// Replaces all items, and with them the selection.
    void setEntries(const std::vector<MenuEntry>& entries);
    const std::vector<platform::Ref<MenuItemRenderer>>& items() const { return _items; }

    void setViewSize(double width, double height);

private:
    void layOut();
    void handleItemTouch(MenuItemRenderer& item, const platform::Touch& touch);
    void handleScrollTouch(const platform::Touch& touch);
    void showScrollBar();

    /// The row's x when its last item is in view: 0 or less.
    double lowestX() const { return std::min(_view->width() - _rowWidth, 0.0); }

    /// Unseen; takes the touches between the items.
    platform::Ref<platform::Quad> _view;
    platform::Ref<platform::Sprite> _row;
    platform::Ref<ScrollBar> _scrollBar;
    std::vector<platform::Ref<MenuItemRenderer>> _items;
    double _rowWidth = 0;

    platform::VelocityTracker _speed;
    double _touchStartX = 0;
    double _rowStartX = 0;
    bool _scrolling = false;
};

}  // namespace lv
