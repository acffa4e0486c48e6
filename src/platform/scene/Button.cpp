#include "platform/scene/Button.h"

namespace platform {

Button::Button(Texture up, Texture down)
    : _up(std::move(up)), _down(std::move(down)), _face(add<Sprite>()), _picture(_face->add<Image>(_up)) {
    _face->alignPivot();
    _face->setPosition(_face->pivotX(), _face->pivotY());
    setPointer(Pointer::hand);
    onTouch(*this, [this](const Touch& touch) { handle(touch); });
}

void Button::setLabel(std::string_view text, TextFormat format) {
    constexpr Point MARGIN{16, 6};
    if (_label) {
        _label->dispose();
    }
    format.fit = TextFit::shrink;
    _label = _face->add<TextField>(_up.width() - 2 * MARGIN.x, _up.height() - 2 * MARGIN.y, text, format);
    _label->setPosition(MARGIN.x, MARGIN.y);
}

void Button::handle(const Touch& touch) {
    const TapRule::Outcome outcome = _tap.update(touch, *this);
    if (outcome != TapRule::Outcome::nothing) {
        showPressed(_tap.isPressed());
    }
    if (outcome == TapRule::Outcome::tapped) {
        bubble(Event::TRIGGERED);
    }
}

void Button::showPressed(bool pressed) {
    constexpr double PRESSED_SCALE = 0.92;
    if (_down) {
        _picture->setTexture(pressed ? _down : _up);
    } else {
        _face->setScale(pressed ? PRESSED_SCALE : 1);
    }
}

}  // namespace platform
