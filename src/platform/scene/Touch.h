#pragma once

#include "platform/runtime/Device.h"
#include "platform/runtime/Event.h"

namespace platform {

class DisplayObject;

struct Touch {
    TouchPhase phase;
    /// On the stage, in logical units.
    Point position;
    /// 2 for a touch that began just after another and close to it, and so on.
    int tapCount = 1;
};

/// Bubbles from the object that the touch began on, wherever the finger goes afterwards.
class TouchEvent : public Event {
public:
    static constexpr std::string_view TOUCH = "touch";

    explicit TouchEvent(Touch touch) : Event(TOUCH, true), _touch(touch) {}

    const Touch& touch() const { return _touch; }

private:
    Touch _touch;
};

/// The rule for a tap: a touch presses the object that it begins on, a move of more than `MAX_DRAG_DIST` beyond
/// the object's bounds releases it for good, and a touch that ends while the object is pressed is a tap.
class TapRule {
public:
    static constexpr double MAX_DRAG_DIST = 50;

    enum class Outcome { nothing, pressed, released, tapped };

    Outcome update(const Touch& touch, const DisplayObject& object);

    bool isPressed() const { return _pressed; }
    void release() { _pressed = false; }

private:
    bool _pressed = false;
};

}  // namespace platform
