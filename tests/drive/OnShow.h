#pragma once

#include <string>
#include <vector>

#include "platform/scene/TextField.h"

namespace drive {

/// A picture or a text that is visible, not transparent and at least partly on screen.
struct Shown {
    const platform::DisplayObject* object;
    /// Null for a picture.
    const platform::TextField* text;
    /// On the stage, in logical units: all of it, and the part that is on screen.
    platform::Rect bounds;
    platform::Rect inView;
};

/// Back to front. The pointers are valid until the next frame.
std::vector<Shown> everythingOnShow();

}  // namespace drive
