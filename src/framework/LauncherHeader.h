#pragma once

#include "framework/controls/Controls.h"
#include "platform/scene/AssetStore.h"

namespace lv {

/// The board at the launcher's top edge, which says whether the show has been heard. It starts parked out of sight.
class LauncherHeader : public platform::Sprite {
public:
    static constexpr double WIDTH = 290;

    explicit LauncherHeader(const platform::AssetStore& assets);

    void show();
    void hide();

    void showListening();
    void showConnected();

    const std::string& text() const { return _label->text(); }

private:
    void display(const platform::Texture& icon, std::string_view text);
    double parkedY() const;

    platform::Texture _listeningIcon;
    platform::Texture _connectedIcon;
    platform::Ref<platform::SliceImage> _background;
    platform::Ref<Label> _label;
    platform::Ref<IconButton> _iconButton;
    platform::Handle _spin;
};

}  // namespace lv
