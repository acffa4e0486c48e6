/*
 * Turns the phases of a touch into presses, releases and taps, with one flag carried between
 * calls.
 */
#include "platform/scene/Touch.h"

#include "platform/scene/DisplayObject.h"

namespace platform {

TapRule::Outcome TapRule::update(const Touch& touch, const DisplayObject& object) {
    if (touch.phase == TouchPhase::began) {
        _pressed = true;
        return Outcome::pressed;
    }
    // Once let go, the flag stays off until a new touch begins, so coming back over the object
    // makes no tap.
    if (_pressed && touch.phase == TouchPhase::moved &&
        !object.stageBounds().inflated(MAX_DRAG_DIST).contains(touch.position)) {
        _pressed = false;
        return Outcome::released;
    }
    if (_pressed && touch.phase == TouchPhase::ended) {
        _pressed = false;
        return Outcome::tapped;
    }
    return Outcome::nothing;
}

}  // namespace platform
