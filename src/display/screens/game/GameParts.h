#pragma once

#include "core/Prelude.h"
#include "core/QMGlobals.h"
#include "platform/scene/AssetStore.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/TextField.h"

// What the game's panels are made of. Each piece is placed by its centre.

namespace qm {

inline constexpr Color INK = 0x2a1a12;

/// Boards hang a little crooked.
inline constexpr double BOARD_TILT = degrees(-1);

/// A picture at its own size, or at `width` in proportion.
Ref<Image> addPicture(Sprite& parent, const Texture& texture, Point centre = {}, std::optional<double> width = {});

/// Gives a picture another texture, about the same centre.
void setPicture(Image& picture, const Texture& texture, std::optional<double> width = {});

struct Label {
    Point centre;
    double width = 0;
    double height = 0;
    double size = 0;
    std::string_view font = QMGlobals::FONT_BRADY;
    Color color = WHITE;
};

/// Centred text, which shrinks when a name or a question is too long for it.
Ref<TextField> addLabel(Sprite& parent, const Label& label, std::string_view text = {});

/// Enlarges a label about its centre until its text is as wide as its box was. A low box keeps even a short text small.
void enlargeToFit(TextField& label, double maxScale);

/// The two strings that a board hangs from.
class BoardStrings : public Sprite {
public:
    explicit BoardStrings(const AssetStore& assets);

    /// Hooks the strings into the top corners of `board`, which has the same parent.
    void hang(const DisplayObject& board);

private:
    Ref<Image> _left;
    Ref<Image> _right;
};

}  // namespace qm
