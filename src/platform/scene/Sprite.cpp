/*
 * Keeps an ordered list of children and passes painting, hit tests, bounds and disposal on to
 * them. The list owns the children, while each child points back with a plain `_parent`, so both
 * sides must change together. A flattened sprite replays a stored draw list until `contentChanged`
 * drops it.
 */
#include "platform/scene/Sprite.h"

#include <stdexcept>

namespace platform {

// Others may still hold a child, so its pointer to this sprite must not outlive the sprite.
Sprite::~Sprite() {
    for (const auto& child : _children) {
        child->_parent = nullptr;
    }
}

void Sprite::dispose() {
    disposeChildren();
    DisplayObject::dispose();
}

void Sprite::addChildAt(Ref<DisplayObject> child, std::size_t index) {
    if (!child) {
        throw std::invalid_argument(toString() + " was given a null child");
    }
    // Must be read before the removal: a child that only changes its place is not announced again.
    const bool wasHere = child->_parent == this;
    child->removeFromParent();
    child->_parent = this;
    // The index counts the list without the child. Moving the first of three to the front passes
    // 3, which is cut to 2, the new end.
    const auto place = _children.begin() + static_cast<std::ptrdiff_t>(std::min(index, _children.size()));
    const Ref<DisplayObject> held = *_children.insert(place, std::move(child));
    if (held->isVisible()) {
        invalidate();
    }
    if (!wasHere && isOnStage()) {
        announceAdded(held);
    }
}

void Sprite::removeChild(DisplayObject& child) {
    const auto found = std::ranges::find(_children, &child, &Ref<DisplayObject>::get);
    if (found == _children.end()) {
        return;
    }
    // The list may hold the last reference, and `child` is still used after the erase.
    const Ref<DisplayObject> held = std::move(*found);
    _children.erase(found);
    child._parent = nullptr;
    if (child.isVisible()) {
        invalidate();
    }
}

void Sprite::disposeChildren() {
    // Loops over a copy, because `removeChild` erases from the list; the copy also keeps each
    // child alive until it is disposed.
    for (const auto& child : std::vector(_children)) {
        removeChild(*child);
        child->dispose();
    }
}

Rect Sprite::boundsUnder(const Matrix& matrix) const {
    if (_clip) {
        return matrix.apply(*_clip);
    }
    // Starts with none, so that the sprite's own origin does not widen the bounds of children that
    // lie elsewhere.
    std::optional<Rect> all;
    for (const auto& child : _children) {
        const Rect one = child->boundsUnder(matrix * child->matrix());
        all = all ? all->united(one) : one;
    }
    return all.value_or(matrix.apply(Rect{}));
}

void Sprite::paint(const Painter& painter) const {
    if (!_flattened) {
        paintChildren(painter);
        return;
    }
    if (!_flatList) {
        // Paints with a fresh painter, so the list is in the sprite's own space and stays usable
        // under another matrix or opacity.
        paintChildren(Painter(_flatList.emplace()));
    }
    painter.replay(*_flatList);
}

void Sprite::paintChildren(const Painter& painter) const {
    const Painter inner = _clip ? painter.clippedTo(*_clip) : painter;
    for (const auto& child : _children) {
        child->render(inner);
    }
}

DisplayObject* Sprite::objectAt(Point point) {
    if (_clip && !_clip->contains(point)) {
        return nullptr;
    }
    // Goes from the last child to the first, so the one in front takes the touch.
    for (auto child = _children.rbegin(); child != _children.rend(); ++child) {
        if (DisplayObject* hit = (*child)->hitTest(point)) {
            return hit;
        }
    }
    return nullptr;
}

bool Sprite::isOnStage() const {
    return isStage() || (_parent != nullptr && _parent->isOnStage());
}

void Sprite::announceAdded(const Ref<DisplayObject>& object) {
    // Children that a listener adds are announced as they are added.
    const auto* sprite = dynamic_cast<const Sprite*>(object.get());
    const auto children = sprite != nullptr ? sprite->_children : std::vector<Ref<DisplayObject>>();
    object->dispatch(ADDED_TO_STAGE);
    for (const auto& child : children) {
        announceAdded(child);
    }
}

}  // namespace platform
