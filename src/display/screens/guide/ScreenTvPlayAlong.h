#pragma once

#include "display/screens/AbstractScreen.h"
#include "platform/scene/Button.h"

namespace qm {

class TvPlayAlongPanel;

/// The where-to-watch guide: a bar of tabs with a video guide, and the steps to playing along for each way of watching.
class ScreenTvPlayAlong : public AbstractScreen {
public:
    ScreenTvPlayAlong();

    void show() override;
    Seconds hide() override;

protected:
    void loadAssets() override;
    void init() override;
    void addChildren() override;
    void addListeners() override;
    void destroy() override;

private:
    struct Tab {
        std::string_view state;
        Ref<Button> button;
        Ref<TvPlayAlongPanel> panel;
    };

    /// `offset` is from the screen's centre to the tab's.
    Ref<Button> createTabButton(std::string_view name, std::string_view label, double offset) const;
    void onTab(const Tab& tab);
    TvPlayAlongPanel& currentPanel() const;

    Ref<Sprite> _menu;
    Ref<Image> _menuBg;
    /// The highlight behind the current tab.
    Ref<Image> _btnBG;
    std::vector<Tab> _tabs;
    /// The `state` of one of the tabs.
    std::string_view _currentState;
};

}  // namespace qm
