#pragma once

#include "core/Prelude.h"
#include "platform/scene/AssetStore.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"

namespace qm {

/// The picture that names a season, on its button and on the sign.
Texture seasonTitle(const AssetStore& assets, int season);

/// A button of the season select, centred on its origin. Sends "triggered".
class MyPrizesSeasonButton : public Sprite {
public:
    /// A scale of -1 mirrors the background.
    MyPrizesSeasonButton(Texture title, Texture background, double scaleX, double scaleY);

    void setLabelY(double y) { _title->setY(y); }

private:
    Ref<Image> _title;
};

/// A tab of the bar at the bottom edge, centred on its origin. Sends "triggered"; its owner decides which is active.
class MyPrizesMenuButton : public Sprite {
public:
    MyPrizesMenuButton(Texture label, Texture highlight, bool mirror = false);

    bool active() const { return _active; }
    void setActive(bool active);

    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled) { _enabled = enabled; }

private:
    void onTouched(const Touch& touch);

    Ref<Image> _highlight;
    TapRule _tap;
    bool _active = false;
    bool _enabled = true;
};

/// The sign that hangs from the top edge while a season is open.
class MyPrizesSeasonPanel : public Sprite {
public:
    explicit MyPrizesSeasonPanel(Ref<AssetStore> assets);

    /// An unknown season leaves the title as it is.
    void show(double y, int season, Seconds delay);
    void hide(double y);

private:
    Ref<AssetStore> _assets;
    Ref<Image> _title;
};

}  // namespace qm
