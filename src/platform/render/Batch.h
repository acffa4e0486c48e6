#pragma once

#include "platform/scene/Painter.h"

namespace platform {

/// Quads that one draw call can draw.
struct Batch {
    TexturePage* page;
    BlendMode blend;
    Smoothing smoothing;
    std::optional<Rect> clip;
    std::vector<const PaintedQuad*> quads;
    /// Where each quad lies on the screen, and where they all do.
    std::vector<Rect> areas;
    Rect area;
};

/// Sorts the quads that touch `screen` into few batches. A quad may join an earlier batch when it overlaps nothing
/// drawn since, so the picture is the same as if they were drawn in order.
std::vector<Batch> makeBatches(const DrawList& list, const Rect& screen);

}  // namespace platform
