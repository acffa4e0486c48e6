#pragma once

#include "framework/controls/MenuList.h"
#include "platform/scene/AssetStore.h"

namespace lv {

enum class MenuState { MENU_OFF = 0, MENU_EXPANDED = 1, MENU_COLLAPSED = 2 };

/// The shelf of components along the launcher's bottom edge. Its handle opens and closes it; a double tap on an item
/// makes that component.
class LauncherMenu : public platform::Sprite {
public:
    explicit LauncherMenu(const platform::AssetStore& assets);

    MenuState state() const { return _state; }
    void slideTo(MenuState state);

    /// Spans the stage, and moves at once to where its state belongs.
    void fit(const platform::Rect& stage);

    MenuList& list() { return *_list; }

private:
    double restingY() const;
    static void execute(const MenuEntry& entry);

    MenuState _state = MenuState::MENU_OFF;
    double _stageHeight = 0;
    platform::Ref<platform::Image> _handle;
    platform::Ref<platform::Image> _strip;
    platform::Ref<MenuList> _list;
    platform::Ref<IconButton> _handleButton;
};

}  // namespace lv
