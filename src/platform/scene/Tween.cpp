/*
 * Changes properties of display objects over time. Chained calls give a tween its tracks, each a
 * function that, when the tween starts, reads the present value and returns the function that
 * applies a ratio. The run's one `Tweener` starts the tweens that are due, makes older ones give
 * up what a newer one takes over, and then advances those that are live. Tweens that are over stay
 * in the list until the next frame's tidying.
 */
#include "platform/scene/Tween.h"

#include "platform/runtime/Run.h"
#include "platform/scene/DisplayObject.h"

namespace platform {

/// Advances the run's tweens, once a frame.
class Tweener : public Object {
public:
    Tweener() {
        everyFrame([this](Seconds) { step(loop().now()); });
    }

    Tween& add(Ref<Tween> tween) { return *_tweens.emplace_back(std::move(tween)); }
    const std::vector<Ref<Tween>>& tweens() const { return _tweens; }

private:
    void step(Seconds now) {
        // What an ended tween holds may start tweens as it is destroyed, so it outlives the tidying of the list.
        const std::vector<Ref<Tween>> before = _tweens;
        std::erase_if(_tweens, [](const auto& tween) { return !tween->isLive(); });

        // Tweens start before any advances: one that has been replaced must not complete on this very frame.
        std::size_t seen = 0;
        // Goes by index and reads the size anew each time, because an action run by a tween may
        // add to the list.
        for (std::size_t index = 0; index < _tweens.size(); ++index) {
            // Looks only at tweens added since the last pass: with three in the list the first
            // call covers all three, and a fourth made by an action is found from index 3 on.
            startDue(std::exchange(seen, _tweens.size()), now);
            // A copy, not a reference: the list may move its elements if the tween's own actions
            // add to it.
            const Ref<Tween> tween = _tweens[index];
            if (tween->_started && tween->isLive() && tween->_created < now) {
                Loop::protect([&] { tween->owner().run([&] { tween->advance(now); }); });
            }
        }
    }

    void startDue(std::size_t first, Seconds now) {
        std::vector<Tween*> due;
        for (std::size_t index = first; index < _tweens.size(); ++index) {
            Tween& tween = *_tweens[index];
            if (!tween._started && tween.isLive() && hasCome(tween.startTime(), now)) {
                due.push_back(&tween);
            }
        }
        // The latest to start comes last and so wins a property that several want; equal times
        // keep the order of creation.
        std::ranges::stable_sort(due, {}, &Tween::startTime);
        for (Tween* tween : due) {
            for (const auto& older : _tweens) {
                // The list includes the new tween itself, which is spared because it has not
                // started yet. Yielding comes before `start`, so the older tween no longer writes
                // to a property once the newer has read it.
                older->yieldTo(*tween);
            }
            tween->start();
        }
    }

    std::vector<Ref<Tween>> _tweens;
};

Tween& Tween::create(Object& owner, DisplayObject& target) {
    return runState<Tweener>().add(std::make_shared<Tween>(owner, target));
}

// Tweens still waiting for their delay are ended too. The list is not touched here, so an action
// may call this while `step` walks through it.
void Tween::stopAllOf(const DisplayObject& target) {
    for (const auto& tween : runState<Tweener>().tweens()) {
        if (tween->_target.get() == &target) {
            tween->end();
        }
    }
}

Tween::Tween(Object& owner, DisplayObject& target) : Task(owner), _target(target), _created(loop().now()) {}

Tween& Tween::x(double to) {
    return track(Property::x, &DisplayObject::x, &DisplayObject::setX, to);
}

Tween& Tween::y(double to) {
    return track(Property::y, &DisplayObject::y, &DisplayObject::setY, to);
}

Tween& Tween::scaleX(double to) {
    return track(Property::scaleX, &DisplayObject::scaleX, &DisplayObject::setScaleX, to);
}

Tween& Tween::scaleY(double to) {
    return track(Property::scaleY, &DisplayObject::scaleY, &DisplayObject::setScaleY, to);
}

Tween& Tween::rotation(double to) {
    return track(Property::rotation, &DisplayObject::rotation, &DisplayObject::setRotation, to);
}

Tween& Tween::width(double to) {
    return track(Property::width, &DisplayObject::width, &DisplayObject::setWidth, to);
}

Tween& Tween::height(double to) {
    return track(Property::height, &DisplayObject::height, &DisplayObject::setHeight, to);
}

Tween& Tween::alpha(double to) {
    return track(Property::alpha, &DisplayObject::alpha, &DisplayObject::setAlpha, to);
}

// Shares its property with `alpha`, so either replaces the other. The object is hidden when its
// alpha reaches 0 and shown as soon as it is above.
Tween& Tween::autoAlpha(double to) {
    _tracks.push_back({Property::alpha, nullptr, [this, to] {
                           return [this, from = target().alpha(), to](double ratio) {
                               target().setAlpha(between(from, to, ratio));
                               target().setVisible(target().alpha() > 0);
                           };
                       }});
    return *this;
}

Tween& Tween::tint(Color to) {
    const auto mix = [](Color from, Color goal, double ratio) {
        Color mixed = 0;
        for (const unsigned shift : {0U, 8U, 16U}) {
            const double channel = std::lerp((from >> shift) & 0xFFU, (goal >> shift) & 0xFFU, ratio);
            // An easing may go beyond 0 to 1, and a channel out of range would spill into its
            // neighbours: from 155 to 255 at ratio 1.1 gives 265, held at 255.
            mixed |= static_cast<Color>(std::lround(std::clamp(channel, 0.0, 255.0))) << shift;
        }
        return mixed;
    };
    _tracks.push_back({Property::tint, nullptr, [=, this] {
                           return [=, this, from = target().color()](double ratio) {
                               target().setColor(mix(from, to, ratio));
                           };
                       }});
    return *this;
}

Tween& Tween::value(double& field, double to) {
    // The field is kept by reference and must outlive the tween. Its address in the track tells
    // `yieldTo` one field from another, as they all share one property.
    _tracks.push_back({Property::value, &field, [this, &field, to] {
                           return [this, &field, from = field, to](double ratio) { field = between(from, to, ratio); };
                       }});
    return *this;
}

Tween& Tween::throwX(const Throw& motion) {
    return throwAlong(Property::x, &DisplayObject::x, &DisplayObject::setX, motion);
}

Tween& Tween::throwY(const Throw& motion) {
    return throwAlong(Property::y, &DisplayObject::y, &DisplayObject::setY, motion);
}

Tween& Tween::throwAlong(Property property, double (DisplayObject::*get)() const, void (DisplayObject::*set)(double),
                         const Throw& motion) {
    // A cubic ease-out sets off at three times its mean speed.
    constexpr double START_SLOPE = 3;
    // Read at this call and not at the start, since the way and the duration are worked out from
    // it right here.
    const double from = _target.isAlive() ? (target().*get)() : 0;
    const auto limited = [&](Seconds time) { return std::clamp(time, motion.minDuration, motion.maxDuration); };

    Seconds duration = limited(Seconds(std::abs(motion.velocity) / motion.resistance));
    const double freeWay = motion.velocity * duration.count() / START_SLOPE;
    // The inner `min` keeps the bounds in order, as `std::clamp` needs; if `min` lies above `max`,
    // the goal is `max`.
    const double to = std::clamp(from + freeWay, std::min(motion.min, motion.max), motion.max);
    if (to != from + freeWay) {
        // The time is cut to the share of the way that is left, plus the tolerance. At speed 900
        // for 2 s the free way is 600; a limit at 300 makes the share 0.5, and a tolerance of 0.5
        // s gives 1.5 s, if the duration limits allow it.
        const double partToLimit = freeWay == 0 ? 0 : std::clamp((to - from) / freeWay, 0.0, 1.0);
        duration = limited(std::min(duration, duration * partToLimit + motion.overshootTolerance));
    }

    // The glide keeps the finger's speed at the start; the pull, which starts gently, makes it end at `to`.
    const double glide = motion.velocity * duration.count() / START_SLOPE;
    // In that example, starting from 0, the glide is 900 * 1.5 / 3 = 450 and the pull -150, which
    // together end at 300.
    const double pull = to - from - glide;
    _tracks.push_back({property, nullptr, [=, this] {
                           return [=, this](double ratio) {
                               (target().*set)(ratio == 1 ? to : from + glide * ratio + pull * ratio * ratio);
                           };
                       }});
    // The sums above hold only for this duration and this easing, so a later `over` or `ease`
    // would change the speed at the start.
    return over(duration).ease(Ease::cubicOut);
}

Tween& Tween::over(Seconds duration) {
    _duration = duration;
    return *this;
}

Tween& Tween::delay(Seconds delay) {
    _delay = delay;
    return *this;
}

Tween& Tween::ease(Easing easing) {
    _easing = std::move(easing);
    return *this;
}

Tween& Tween::rounded() {
    _rounded = true;
    return *this;
}

Tween& Tween::onUpdate(std::function<void()> action) {
    _onUpdate = std::move(action);
    return *this;
}

// There is room for one action: a second call replaces the first.
Tween& Tween::then(std::function<void()> action) {
    _onComplete = std::move(action);
    return *this;
}

// The cast holds because the constructor takes a `DisplayObject`. The target must still be alive.
DisplayObject& Tween::target() const {
    return static_cast<DisplayObject&>(*_target.get());
}

Tween& Tween::track(Property property, double (DisplayObject::*get)() const, void (DisplayObject::*set)(double),
                    double to) {
    // The outer function runs at the start and the inner one at each frame. A tween to x = 100
    // whose target is moved to 40 during the delay therefore sets off from 40.
    _tracks.push_back({property, nullptr, [=, this] {
                           return [=, this, from = (target().*get)()](double ratio) {
                               (target().*set)(between(from, to, ratio));
                           };
                       }});
    return *this;
}

double Tween::between(double from, double to, double ratio) const {
    const double value = std::lerp(from, to, ratio);
    // Rounding applies to the end value as well: a rounded tween to 10.4 ends at 10.
    return _rounded ? std::round(value) : value;
}

void Tween::start() {
    _started = true;
    for (Track& track : _tracks) {
        // `apply` is empty until now, which is why `step` advances only tweens that have started.
        track.apply = track.start();
    }
}

// Gives up single tracks, not the whole tween: one that moves x and y goes on with y when a newer
// one takes x. A tween that has not started keeps its tracks, as its own turn to replace others is
// still to come.
void Tween::yieldTo(const Tween& newer) {
    if (!_started || _target.get() != newer._target.get()) {
        return;
    }
    const auto isTaken = [&](const Track& mine) {
        return std::ranges::any_of(newer._tracks, [&](const Track& theirs) {
            return theirs.property == mine.property && theirs.field == mine.field;
        });
    };
    // Only a tween that lost its last track here is ended, and its `then` action does not run. One
    // that never had tracks, used as a mere timer, goes on.
    if (std::erase_if(_tracks, isTaken) > 0 && _tracks.empty()) {
        end();
    }
}

void Tween::advance(Seconds now) {
    const bool finished = hasCome(startTime() + _duration, now);
    // The last ratio is exactly 1, whatever the easing returns, so the goal is met. A duration of
    // zero counts as finished and never reaches the division.
    const double ratio = finished ? 1 : _easing(std::max((now - startTime()) / _duration, 0.0));
    for (const Track& track : _tracks) {
        track.apply(ratio);
    }
    if (_onUpdate) {
        _onUpdate();
    }
    // A setter or the update action may have ended the tween, and then it does not complete.
    // Ending comes before the action, which thus finds the tween already over.
    if (finished && isLive()) {
        end();
        if (_onComplete) {
            _onComplete();
        }
    }
}

}  // namespace platform
