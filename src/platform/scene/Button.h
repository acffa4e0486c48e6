#pragma once

#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/TextField.h"

namespace platform {

/// A picture that sends a bubbling "triggered" when it is tapped. While it is pressed it shows its down picture,
/// or shrinks a little if it has none.
class Button : public Sprite {
public:
    explicit Button(Texture up, Texture down = {});

    /// Writes a label across the picture, clear of its edges and shrunk to fit.
    void setLabel(std::string_view text, TextFormat format);

private:
    void handle(const Touch& touch);
    void showPressed(bool pressed);

    Texture _up;
    Texture _down;
    Ref<Sprite> _face;
    Ref<Image> _picture;
    Ref<TextField> _label;
    TapRule _tap;
};

}  // namespace platform
