#pragma once

#include "core/Prelude.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"

namespace qm {

/// Adds a picture that is placed, scaled and turned by its centre.
inline Ref<Image> addCentered(Sprite& parent, Texture texture, Point centre = {}) {
    auto picture = parent.add<Image>(std::move(texture));
    picture->alignPivot();
    picture->setPosition(centre.x, centre.y);
    return picture;
}

/// Adds a piece of scenery that must meet its neighbours without a soft seam.
inline Ref<Image> addUnsmoothed(Sprite& parent, Texture texture, Point topLeft = {}) {
    auto picture = parent.add<Image>(std::move(texture));
    picture->setSmoothing(Smoothing::none);
    picture->setPosition(topLeft.x, topLeft.y);
    return picture;
}

}  // namespace qm
