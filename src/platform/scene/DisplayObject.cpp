#include "platform/scene/DisplayObject.h"

#include "platform/runtime/Run.h"
#include "platform/scene/Sprite.h"

namespace platform {
namespace {

struct Census {
    std::shared_ptr<int> count = std::make_shared<int>(0);
};

}  // namespace

DisplayObject::DisplayObject() : _liveCount(runState<Census>().count) {
    ++*_liveCount;
}

DisplayObject::~DisplayObject() {
    --*_liveCount;
}

int DisplayObject::liveCount() {
    return *runState<Census>().count;
}

void DisplayObject::dispose() {
    EventDispatcher::dispose();
    removeFromParent();
}

void DisplayObject::setPosition(double x, double y) {
    setX(x);
    setY(y);
}

void DisplayObject::setPivot(double x, double y) {
    place(_pivotX, x);
    place(_pivotY, y);
}

void DisplayObject::alignPivot(HAlign horizontal, VAlign vertical) {
    const Rect own = localBounds();
    setPivot(own.x + own.width * fractionOf(horizontal), own.y + own.height * fractionOf(vertical));
}

void DisplayObject::setScale(double scale) {
    setScaleX(scale);
    setScaleY(scale);
}

void DisplayObject::setWidth(double width) {
    if (const double natural = localBounds().width; natural > 0) {
        setScaleX(width / natural);
    }
}

void DisplayObject::setHeight(double height) {
    if (const double natural = localBounds().height; natural > 0) {
        setScaleY(height / natural);
    }
}

void DisplayObject::setSize(double width, double height) {
    setWidth(width);
    setHeight(height);
}

void DisplayObject::scaleToWidth(double width) {
    DisplayObject::setWidth(width);
    setScaleY(_scaleX);
}

void DisplayObject::setAlpha(double alpha) {
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (std::exchange(_alpha, alpha) != alpha && _visible) {
        invalidateParent();
    }
}

void DisplayObject::setVisible(bool visible) {
    if (std::exchange(_visible, visible) != visible) {
        invalidateParent();
    }
}

void DisplayObject::setBlendMode(BlendMode blend) {
    change(_blend, blend);
}

void DisplayObject::place(double& field, double value) {
    if (std::exchange(field, value) != value && _visible && _alpha > 0) {
        invalidateParent();
    }
}

void DisplayObject::invalidate() {
    contentChanged();
    if (_visible && _alpha > 0 && _parent != nullptr) {
        _parent->invalidate();
    }
}

void DisplayObject::invalidateParent() {
    if (_parent != nullptr) {
        _parent->invalidate();
    } else {
        contentChanged();
    }
}

void DisplayObject::removeFromParent() {
    if (_parent != nullptr) {
        _parent->removeChild(*this);
    }
}

Matrix DisplayObject::matrix() const {
    const double cos = _rotation == 0 ? 1 : std::cos(_rotation);
    const double sin = _rotation == 0 ? 0 : std::sin(_rotation);
    Matrix result{_scaleX * cos, _scaleX * sin, -_scaleY * sin, _scaleY * cos};
    const Point pivot = result.apply(Point{_pivotX, _pivotY});
    result.tx = _x - pivot.x;
    result.ty = _y - pivot.y;
    return result;
}

Matrix DisplayObject::stageMatrix() const {
    return _parent != nullptr ? _parent->stageMatrix() * matrix() : matrix();
}

DisplayObject* DisplayObject::hitTest(Point point) {
    if (!_visible || !_touchable) {
        return nullptr;
    }
    const auto inverse = matrix().inverse();
    return inverse ? objectAt(inverse->apply(point)) : nullptr;
}

DisplayObject* DisplayObject::objectAt(Point point) {
    const Rect own = localBounds();
    return !own.isEmpty() && own.contains(point) ? this : nullptr;
}

void DisplayObject::render(const Painter& painter) const {
    if (_visible && _alpha > 0) {
        paint(painter.within(matrix(), _alpha, _blend));
    }
}

Handle DisplayObject::onTouch(DisplayObject& target, std::function<void(const Touch&)> handler) {
    return listen(target, TouchEvent::TOUCH,
                  [handler = std::move(handler)](Event& event) { handler(event.as<TouchEvent>().touch()); });
}

Handle DisplayObject::onTap(DisplayObject& target, std::function<void()> handler) {
    return onTouch(target, [&target, rule = TapRule(), handler = std::move(handler)](const Touch& touch) mutable {
        if (rule.update(touch, target) == TapRule::Outcome::tapped) {
            handler();
        }
    });
}

EventDispatcher* DisplayObject::bubbleParent() const {
    return _parent;
}

Box::Box(double width, double height) : _width(std::max(width, 0.0)), _height(std::max(height, 0.0)) {}

void Box::setWidth(double width) {
    change(_width, std::max(width, 0.0));
    resized();
}

void Box::setHeight(double height) {
    change(_height, std::max(height, 0.0));
    resized();
}

}  // namespace platform
