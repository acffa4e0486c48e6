/*
 * Turns raw screen input into touch events on display objects and keeps the screen's size and
 * orientation. `Stage` and `NativeStage` both listen to the same input event, and each picks out
 * the kinds it handles. A touch is mapped to stage coordinates, matched to an object when it
 * begins, and then sent along that object's path until it ends.
 */
#include "platform/scene/Stage.h"

#include <cmath>

#include "platform/runtime/Application.h"

namespace platform {
namespace {

// An arrow counts as no wish of its own, so an object shows the pointer of its nearest ancestor
// that asks for another.
Pointer pointerOver(const DisplayObject* object) {
    while (object != nullptr && object->pointer() == Pointer::arrow) {
        object = object->parent();
    }
    return object != nullptr ? object->pointer() : Pointer::arrow;
}

}  // namespace

Stage::Stage() {
    const PixelSize screen = NativeStage::inst().size();
    _area = _viewport = {0, 0, static_cast<double>(screen.width), static_cast<double>(screen.height)};
    listen(application(), Application::SCREEN_INPUT, [this](Event& event) { handle(*event.data<Input>()); });
}

// With an area 1000 wide shown in a viewport 500 wide at x 100, stage x 400 lands on 0.5 * 400 +
// 100 = 300.
Matrix Stage::toScreen() const {
    return {_viewport.width / _area.width, 0, 0, _viewport.height / _area.height, _viewport.x, _viewport.y};
}

void Stage::handle(const Input& input) {
    if (const auto* touch = std::get_if<input::Touch>(&input)) {
        handleTouch(*touch);
    } else if (const auto* signal = std::get_if<input::Signal>(&input)) {
        invalidate();
        if (*signal == input::Signal::contextRestored) {
            dispatch(CONTEXT_CREATED);
        }
    }
}

void Stage::handleTouch(const input::Touch& raw) {
    // A viewport without width or height has no inverse, and the position then passes through
    // unchanged.
    const Point position = toScreen().inverse().value_or(Matrix()).apply(raw.position);
    if (raw.phase == TouchPhase::hover) {
        device().setPointer(pointerOver(&objectUnder(position)));
        return;
    }
    if (raw.phase == TouchPhase::began) {
        // Follows one touch at a time: another that begins meanwhile is ignored, as is any before
        // the start.
        if (!_touched.empty() || !_started) {
            return;
        }
        // The path is fixed here, so later phases reach the same objects even when the finger has
        // left them.
        _touched = objectUnder(position).bubblePath();
        countTap(position);
    }
    // An ending touch clears `_touched` before listeners run. A move or an end without a beginning
    // finds an empty path and is dropped.
    const auto path = raw.phase == TouchPhase::ended ? std::exchange(_touched, {}) : _touched;
    if (!path.empty()) {
        TouchEvent event({raw.phase, position, _tapCount});
        dispatchAlong(path, event);
    }
}

void Stage::countTap(Point position) {
    constexpr Seconds MULTI_TAP_TIME = 0.3s;
    constexpr double MULTI_TAP_DISTANCE = 25;
    // Time and distance are measured from the previous tap, not the first. Quick taps at x 100,
    // 120 and 140 count 1, 2, 3, though the last is 40 from the first.
    const bool follows = hasCome(loop().now(), _tapTime + MULTI_TAP_TIME) &&
                         std::hypot(position.x - _tapPosition.x, position.y - _tapPosition.y) <= MULTI_TAP_DISTANCE;
    _tapCount = follows ? _tapCount + 1 : 1;
    _tapPosition = position;
    _tapTime = loop().now();
}

DisplayObject& Stage::objectUnder(Point position) {
    DisplayObject* hit = hitTest(position);
    return hit != nullptr ? *hit : *this;
}

std::string_view toString(Orientation orientation) {
    constexpr std::array NAMES{"default", "upsideDown", "rotatedLeft", "rotatedRight"};
    // The names are indexed by the enum's values, so their order must match; `at` throws for a
    // value past the end.
    return NAMES.at(static_cast<std::size_t>(orientation));
}

NativeStage::NativeStage() : _size(device().facts().screen), _orientation(device().facts().orientation) {
    listen(application(), Application::SCREEN_INPUT, [this](Event& event) { handle(*event.data<Input>()); });
}

void NativeStage::handle(const Input& input) {
    if (const auto* resize = std::get_if<input::Resize>(&input)) {
        // The size is stored first, so listeners to the resize read the new one.
        change(_size, resize->size);
        dispatch(RESIZE);
    } else if (const auto* turned = std::get_if<Orientation>(&input); turned != nullptr && _autoOrients) {
        // During the dispatch `_orientation` is still the old value, and it stays so if a listener
        // prevents the default.
        Event event(ORIENTATION_CHANGE, false, *turned);
        dispatchEvent(event);
        if (!event.isDefaultPrevented()) {
            _orientation = *turned;
        }
    }
}

bool takeScreenChanged() {
    if (!Stage::inst().isStarted()) {
        return false;
    }
    // Both flags are taken in one call. Joining the calls directly with `||` could skip the second
    // and leave its change for the next time.
    const bool displayList = Stage::inst().takeChanged();
    return NativeStage::inst().takeChanged() || displayList;
}

}  // namespace platform
