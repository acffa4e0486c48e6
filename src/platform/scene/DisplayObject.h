#pragma once

#include <numbers>

#include "platform/runtime/EventDispatcher.h"
#include "platform/scene/Painter.h"
#include "platform/scene/Touch.h"
#include "platform/scene/Tween.h"

namespace platform {

class Sprite;

enum class HAlign { left, center, right };
enum class VAlign { top, center, bottom };

/// How far along a side an alignment lies: 0, 0.5 or 1.
template <class Align>
constexpr double fractionOf(Align align) {
    return static_cast<int>(align) / 2.0;
}

/// Rotations are in radians, clockwise.
constexpr double degrees(double angle) {
    return angle * std::numbers::pi / 180;
}

/// Something on the display list. Its pivot, a point of its own, lies at (x, y) of its parent; it is scaled and
/// then turned about that point. Display objects come from `make`, or from `add` of their parent.
class DisplayObject : public EventDispatcher {
public:
    static constexpr std::string_view ADDED_TO_STAGE = "addedToStage";

    DisplayObject();
    ~DisplayObject() override;

    /// Also takes the object from its parent.
    void dispose() override;

    double x() const { return _x; }
    double y() const { return _y; }
    void setX(double x) { place(_x, x); }
    void setY(double y) { place(_y, y); }
    void setPosition(double x, double y);

    double pivotX() const { return _pivotX; }
    double pivotY() const { return _pivotY; }
    void setPivot(double x, double y);

    /// Puts the pivot on that point of the object's present bounds.
    void alignPivot(HAlign horizontal = HAlign::center, VAlign vertical = VAlign::center);

    double scaleX() const { return _scaleX; }
    double scaleY() const { return _scaleY; }
    void setScaleX(double scale) { place(_scaleX, scale); }
    void setScaleY(double scale) { place(_scaleY, scale); }
    void setScale(double scale);

    double rotation() const { return _rotation; }
    void setRotation(double radians) { place(_rotation, radians); }

    /// The size of `bounds`. Setting it scales the object, unless it is a `Box`.
    double width() const { return bounds().width; }
    double height() const { return bounds().height; }
    virtual void setWidth(double width);
    virtual void setHeight(double height);
    void setSize(double width, double height);

    /// Scales the object to that width and keeps its proportions.
    void scaleToWidth(double width);

    double alpha() const { return _alpha; }
    void setAlpha(double alpha);

    bool isVisible() const { return _visible; }
    void setVisible(bool visible);

    /// False lets touches pass through the object and its children.
    bool isTouchable() const { return _touchable; }
    void setTouchable(bool touchable) { _touchable = touchable; }

    /// The mouse pointer over the object and its children.
    Pointer pointer() const { return _pointer; }
    void setPointer(Pointer pointer) { _pointer = pointer; }

    /// The tint of a picture, the colour of a text. A container's has no effect.
    Color color() const { return _color; }
    void setColor(Color color) { change(_color, color); }

    void setBlendMode(BlendMode blend);

    const std::string& name() const { return _name; }
    void setName(std::string_view name) { _name = name; }

    Sprite* parent() const { return _parent; }

    /// The object lives on only while someone else holds it.
    void removeFromParent();

    /// From the object's own space to its parent's, and to the stage's.
    Matrix matrix() const;
    Matrix stageMatrix() const;

    /// The box around the object, invisible children included: in its own space, its parent's and the stage's.
    Rect localBounds() const { return boundsUnder({}); }
    Rect bounds() const { return boundsUnder(matrix()); }
    Rect stageBounds() const { return boundsUnder(stageMatrix()); }
    virtual Rect boundsUnder(const Matrix& matrix) const = 0;

    /// The frontmost visible, touchable object at a point of the parent's space.
    DisplayObject* hitTest(Point point);

    /// Paints the object as a child of what `painter` paints.
    void render(const Painter& painter) const;

    /// Has the screen drawn again, if the object is on show.
    void invalidate();

    /// A tween that this object owns; it begins on the next frame. It also ends when its target does.
    Tween& tween(DisplayObject& target) { return Tween::create(*this, target); }
    Tween& tween() { return tween(*this); }

    template <class T>
    Tween& tween(const Ref<T>& target) {
        return tween(*target);
    }

    /// Stops every tween of this object, running or waiting, where it is and without its completion step.
    void stopTweens() { Tween::stopAllOf(*this); }

    /// Listens, as this object, to the touches on `target` and its children.
    Handle onTouch(DisplayObject& target, std::function<void(const Touch&)> handler);

    /// Listens, as this object, for taps on `target` by the `TapRule`.
    Handle onTap(DisplayObject& target, std::function<void()> handler);

    /// The name of the picture that the object shows, if it shows one.
    virtual std::string_view pictureName() const { return {}; }

    /// How many display objects the run has.
    static int liveCount();

protected:
    virtual void paint(const Painter& painter) const = 0;

    /// `point` is in the object's own space.
    virtual DisplayObject* objectAt(Point point);

    /// The look of the object or of something in it has changed.
    virtual void contentChanged() {}

    virtual bool isStage() const { return false; }

    EventDispatcher* bubbleParent() const override;

    /// Sets a field that the object's look depends on.
    template <class T>
    void change(T& field, T value) {
        if (field != value) {
            field = std::move(value);
            invalidate();
        }
    }

private:
    friend Sprite;

    void place(double& field, double value);
    void invalidateParent();

    Sprite* _parent = nullptr;
    double _x = 0;
    double _y = 0;
    double _pivotX = 0;
    double _pivotY = 0;
    double _scaleX = 1;
    double _scaleY = 1;
    double _rotation = 0;
    double _alpha = 1;
    Color _color = WHITE;
    BlendMode _blend = BlendMode::inherit;
    Pointer _pointer = Pointer::arrow;
    bool _visible = true;
    bool _touchable = true;
    std::string _name;
    std::shared_ptr<int> _liveCount;
};

/// A display object with a size of its own: setting its width or height lays it out anew instead of scaling it.
class Box : public DisplayObject {
public:
    void setWidth(double width) override;
    void setHeight(double height) override;
    Rect boundsUnder(const Matrix& matrix) const override { return matrix.apply(box()); }

protected:
    Box(double width, double height);

    virtual Rect box() const { return {0, 0, _width, _height}; }
    virtual void resized() {}

private:
    double _width;
    double _height;
};

}  // namespace platform
