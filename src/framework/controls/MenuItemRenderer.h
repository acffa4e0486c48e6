#pragma once

#include "framework/components/ComponentManager.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"

namespace lv {

/// A PNG from an address, at the height of a menu thumbnail. It stays empty when the picture cannot be had.
class MenuItemImageLoader : public platform::Image {
public:
    /// The picture has arrived and the loader has taken its size.
    static constexpr std::string_view MENUITEM_RESIZED = "menuitem_resized";

    explicit MenuItemImageLoader(std::string url);

private:
    void show(platform::Bitmap bitmap);
};

/// One item of the launcher's menu: an entry's thumbnail, framed in white while it is selected.
class MenuItemRenderer : public platform::Sprite {
public:
    /// The item has measured itself anew.
    static constexpr std::string_view RESIZE = "resize";

    explicit MenuItemRenderer(MenuEntry entry);

    const MenuEntry& data() const { return _entry; }

    bool isSelected() const { return _selected; }
    void setSelected(bool selected);

private:
    void measure();

    MenuEntry _entry;
    platform::Ref<platform::Image> _skin;
    platform::Ref<platform::Image> _icon;
    bool _selected = false;
};

}  // namespace lv
