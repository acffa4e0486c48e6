#pragma once

#include "platform/scene/DisplayObject.h"

namespace platform {

/// A container, which owns its children. Later children lie in front of earlier ones.
class Sprite : public DisplayObject {
public:
    ~Sprite() override;

    /// Also disposes the children.
    void dispose() override;

    /// Makes a child and puts it in front.
    template <class T, class... Arguments>
    Ref<T> add(Arguments&&... arguments) {
        auto child = make<T>(std::forward<Arguments>(arguments)...);
        addChild(child);
        return child;
    }

    /// These take the child from the parent that it had, which may be this one.
    void addChild(Ref<DisplayObject> child) { addChildAt(std::move(child), _children.size()); }
    void addChildAt(Ref<DisplayObject> child, std::size_t index);

    void removeChild(DisplayObject& child);
    void disposeChildren();

    const std::vector<Ref<DisplayObject>>& children() const { return _children; }

    /// Keeps the painted children as one static list. A later change inside is still shown, at the cost of
    /// making the list again, so there is no need to unflatten around it.
    void flatten() { _flattened = true; }

    /// Only this part of the sprite, in its own space, is shown and touched.
    const std::optional<Rect>& clip() const { return _clip; }
    void setClip(std::optional<Rect> clip) { change(_clip, clip); }

    Rect boundsUnder(const Matrix& matrix) const override;

protected:
    void paint(const Painter& painter) const override;
    DisplayObject* objectAt(Point point) override;
    void contentChanged() override { _flatList.reset(); }

private:
    void paintChildren(const Painter& painter) const;
    bool isOnStage() const;
    static void announceAdded(const Ref<DisplayObject>& object);

    std::vector<Ref<DisplayObject>> _children;
    std::optional<Rect> _clip;
    bool _flattened = false;
    mutable std::optional<DrawList> _flatList;
};

}  // namespace platform
