#pragma once

#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/TextField.h"
#include "platform/scene/VelocityTracker.h"

namespace platform {

/// A text as high as it needs to be up to a limit, beyond which it is dragged and thrown. A bar at its right edge
/// always shows which part is in view. The text is set from the top left, whatever the format says.
class ScrollText : public Sprite {
public:
    /// `padding` lies inside the given size, round the text and the bar.
    ScrollText(double width, double maxHeight, std::string_view text, TextFormat format, double padding = 0);

private:
    void handle(const Touch& touch);
    void placeThumb();

    /// The text's y when its last line is in view: 0 or less.
    double lowestY() const { return clip()->height - _text->height() - 2 * _padding; }

    Ref<TextField> _text;
    Ref<Quad> _thumb;
    VelocityTracker _speed;
    double _padding;
    double _fingerOffset = 0;
};

}  // namespace platform
