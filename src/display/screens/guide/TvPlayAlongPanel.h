#pragma once

#include "core/Prelude.h"
#include "platform/scene/Sprite.h"

namespace qm {

/// What one tab of the where-to-watch guide shows. Its parts come in from the right and leave to the left.
class TvPlayAlongPanel : public Sprite {
public:
    virtual void show() = 0;
    virtual void hide() = 0;

protected:
    /// Each of these keeps a part that is off the screen `clearance` beyond its edge.
    static void waitOffRight(DisplayObject& part, double clearance);
    void slideIn(DisplayObject& part, double clearance);
    void slideOut(DisplayObject& part, double clearance);

    /// Puts a part there at once, also one that is on the move.
    static void placeAt(DisplayObject& part, double x);
};

}  // namespace qm
