#include "display/screens/game/AbstractGameComponent.h"

#include "core/QMScreenRes.h"

namespace qm {

Tween& dropIn(DisplayObject& object, double y) {
    object.stopTweens();
    return object.tween().y(y).over(0.5s).ease(Ease::backOut);
}

Tween& fallOut(DisplayObject& object, double y) {
    object.stopTweens();
    return object.tween().y(y).over(0.15s).ease(Ease::sineIn);
}

void AbstractGameComponent::show(GameState /*state*/) {
    dropTo(_endY);
}

void AbstractGameComponent::hide() {
    if (isVisible()) {
        fallOut(*this, _hideY).then([this] { hideComplete(); });
    }
}

void AbstractGameComponent::align() {
    _startY = -height();
    _endY = QMScreenRes::SCREEN_CENTER_Y();
    _hideY = QMScreenRes::SCREEN_HEIGHT() + height();
    setX(QMScreenRes::SCREEN_CENTER_X());
    setVisible(false);
}

void AbstractGameComponent::dropTo(double y) {
    activeComponents().add(*this);
    if (!isVisible()) {
        setY(_startY);
    }
    setVisible(true);
    dropIn(*this, y);
}

}  // namespace qm
