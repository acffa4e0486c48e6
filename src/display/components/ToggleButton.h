#pragma once

#include "core/Prelude.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"

namespace qm {

/// An on/off switch of two pictures, off at first. A tap sends "triggered" and leaves the switching to the owner.
class ToggleButton : public Sprite {
public:
    ToggleButton(Texture on, Texture off);

    bool active() const { return _on->isVisible(); }
    void setActive(bool active);
    void toggle() { setActive(!active()); }

private:
    Ref<Image> _on;
    Ref<Image> _off;
};

}  // namespace qm
