#pragma once

#include <vector>

#include "platform/runtime/Object.h"
#include "platform/scene/Ease.h"
#include "platform/scene/Painter.h"

namespace platform {

class DisplayObject;

/// An eased change of some properties of one display object, described in one expression:
///
///     tween(_panel).y(_endY).over(0.5s).delay(0.1s).ease(Ease::backOut).then([this] { landed(); });
///
/// It starts from the values that the properties hold when its delay ends, and then takes them over from any tween
/// that is running on them. A tween that has lost all its properties stops without its completion step.
class Tween : public Task, public std::enable_shared_from_this<Tween> {
public:
    struct Throw {
        /// Units a second, and units a second lost in each second.
        double velocity = 0;
        double resistance = 1000;
        /// The throw ends between these.
        double min = 0;
        double max = 0;
        Seconds minDuration{0};
        Seconds maxDuration{10};
        /// The most that passing a limit and coming back may add to the duration.
        Seconds overshootTolerance{0.25};
    };

    /// Use `tween` of a display object.
    static Tween& create(Object& owner, DisplayObject& target);
    static void stopAllOf(const DisplayObject& target);
    Tween(Object& owner, DisplayObject& target);

    Tween& x(double to);
    Tween& y(double to);
    Tween& scaleX(double to);
    Tween& scaleY(double to);
    Tween& scale(double to) { return scaleX(to).scaleY(to); }
    Tween& rotation(double to);
    Tween& width(double to);
    Tween& height(double to);
    Tween& alpha(double to);

    /// Alpha that also makes the object visible, or invisible while it is 0.
    Tween& autoAlpha(double to);

    /// The colour, channel by channel.
    Tween& tint(Color to);

    /// A number that is a field of the target.
    Tween& value(double& field, double to);

    /// Let x or y glide to a halt. These set the duration and the easing.
    Tween& throwX(const Throw& motion);
    Tween& throwY(const Throw& motion);

    Tween& over(Seconds duration);
    Tween& delay(Seconds delay);

    /// `Ease::quadOut` unless given.
    Tween& ease(Easing easing);

    /// Rounds the values to whole numbers at every step.
    Tween& rounded();

    Tween& onUpdate(std::function<void()> action);
    Tween& then(std::function<void()> action);

    /// For cancelling this tween alone.
    Handle handle() { return Handle(weak_from_this()); }

private:
    friend class Tweener;

    enum class Property { x, y, scaleX, scaleY, rotation, width, height, alpha, tint, value };

    /// Called as the tween starts; gives what sets the property for a part of the way.
    using Starter = std::function<std::function<void(double)>()>;

    struct Track {
        Property property;
        const double* field;
        Starter start;
        std::function<void(double)> apply;
    };

    DisplayObject& target() const;
    bool isLive() const { return isActive() && _target.isAlive(); }
    Seconds startTime() const { return _created + _delay; }
    Tween& track(Property property, double (DisplayObject::*get)() const, void (DisplayObject::*set)(double),
                 double to);
    Tween& throwAlong(Property property, double (DisplayObject::*get)() const, void (DisplayObject::*set)(double),
                      const Throw& motion);
    double between(double from, double to, double ratio) const;
    void start();
    void yieldTo(const Tween& newer);
    void advance(Seconds now);

    Lifetime _target;
    std::vector<Track> _tracks;
    Seconds _created;
    Seconds _delay{0};
    Seconds _duration{0};
    Easing _easing = Ease::quadOut;
    std::function<void()> _onUpdate;
    std::function<void()> _onComplete;
    bool _rounded = false;
    bool _started = false;
};

}  // namespace platform
