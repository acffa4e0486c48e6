#include "framework/LauncherMenu.h"

#include <cmath>

#include "framework/analytics/Analytics.h"
#include "framework/controls/ControlFactory.h"

namespace lv {
namespace {

using namespace platform;

/// The outermost columns would blur into their neighbours in the atlas when stretched.
Texture withoutSideColumns(const Texture& texture) {
    return texture ? texture.sub({1, 0, texture.width() - 2, texture.height()}) : texture;
}

}  // namespace

LauncherMenu::LauncherMenu(const AssetStore& assets)
    : _handle(add<Image>(assets.texture("MenuBar-Handle"))),
      _strip(add<Image>(withoutSideColumns(assets.texture("MenuBar-Background-Strip")))),
      _list(add<MenuList>()),
      _handleButton(ControlFactory::createEmptyButton()) {
    _strip->setY(_handle->height());
    _list->setY(_handle->height());
    _handleButton->setIcon(assets.texture("MenuBar-Open-Icon"));
    _handleButton->setMinTouchSize(44);
    addChild(_handleButton);
    listen(*_handleButton, Event::TRIGGERED, [this] {
        slideTo(_state == MenuState::MENU_EXPANDED ? MenuState::MENU_COLLAPSED : MenuState::MENU_EXPANDED);
    });

    auto& components = ComponentManager::instance();
    _list->setEntries(components.menuComponents());
    listen(components, ComponentManager::COMPONENTS_UPDATED,
           [this, &components] { _list->setEntries(components.menuComponents()); });
    listen(*_list, MenuList::DOUBLE_TAP, [](Event& event) { execute(*event.data<MenuEntry>()); });
}

double LauncherMenu::restingY() const {
    switch (_state) {
        case MenuState::MENU_EXPANDED: return _stageHeight - _strip->height() - _handle->height();
        case MenuState::MENU_COLLAPSED: return _stageHeight - _handle->height() - 4;
        case MenuState::MENU_OFF: break;
    }
    return _stageHeight + 2;
}

void LauncherMenu::slideTo(MenuState state) {
    _state = state;
    const bool opening = state == MenuState::MENU_EXPANDED;
    const Easing easing = opening ? Ease::cubicIn : Ease::cubicOut;
    auto& icon = _handleButton->icon();
    stopTweens();
    icon.stopTweens();
    tween().y(restingY()).over(0.2s).ease(easing);
    tween(icon).rotation(opening ? 0 : degrees(180)).over(opening ? 0.1s : 0.2s).ease(easing);
}

void LauncherMenu::fit(const Rect& stage) {
    _stageHeight = stage.height;
    _handle->setX(std::round((stage.width - _handle->width()) / 2));
    _handleButton->setPosition(_handle->bounds().center().x, _handle->height() / 2);
    _strip->setWidth(stage.width);
    _list->setViewSize(stage.width, _strip->height());
    stopTweens();  // a slide under way is heading for a place on the old stage
    setY(restingY());
}

void LauncherMenu::execute(const MenuEntry& entry) {
    Analytics::logDetail("Double tapped menu item: {0}", entry.id);
    if (const auto component = ComponentManager::instance().getComponent(entry.id.value_or(""))) {
        Analytics::logDetail("Executing component id: {0} with name: {1}", component->id(), component->name());
    }
}

}  // namespace lv
