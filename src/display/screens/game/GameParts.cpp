#include "display/screens/game/GameParts.h"

#include "display/components/Pictures.h"

namespace qm {

Ref<Image> addPicture(Sprite& parent, const Texture& texture, Point centre, std::optional<double> width) {
    auto picture = addCentered(parent, texture, centre);
    setPicture(*picture, texture, width);
    return picture;
}

void setPicture(Image& picture, const Texture& texture, std::optional<double> width) {
    picture.setTexture(texture);
    picture.alignPivot();
    if (width) {
        picture.scaleToWidth(*width);
    }
}

Ref<TextField> addLabel(Sprite& parent, const Label& label, std::string_view text) {
    auto field = parent.add<TextField>(
        label.width, label.height, text,
        TextFormat{.font = label.font, .size = label.size, .color = label.color, .fit = TextFit::shrink});
    field->setPosition(label.centre.x - label.width / 2, label.centre.y - label.height / 2);
    return field;
}

void enlargeToFit(TextField& label, double maxScale) {
    constexpr double MARGIN = 4;
    const Point centre = label.bounds().center();
    const double room = (label.localBounds().width - 2 * MARGIN) / std::max(label.textBounds().width, 1.0);
    label.alignPivot();
    label.setPosition(centre.x, centre.y);
    label.setScale(std::clamp(room, 1.0, maxScale));
}

BoardStrings::BoardStrings(const AssetStore& assets)
    : _left(add<Image>(assets.texture("panel_strings_left"))),
      _right(add<Image>(assets.texture("panel_strings_right"))) {
    _left->alignPivot(HAlign::center, VAlign::bottom);
    _right->alignPivot(HAlign::center, VAlign::bottom);
}

void BoardStrings::hang(const DisplayObject& board) {
    constexpr double INSET = 70;
    constexpr double HOOK = 20;
    const Rect edges = board.bounds();
    _left->setPosition(edges.x + INSET, edges.y + HOOK);
    _right->setPosition(edges.right() - INSET, edges.y + HOOK);
}

}  // namespace qm
