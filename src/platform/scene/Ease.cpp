/*
 * Computes easing curves that turn elapsed time into progress. Most families are written once as
 * the slow-starting curve, and `out` and `inOut` derive the other shapes by mirroring it. Bounce
 * and elastic are written directly in their ending form, and the `...By` makers return closures
 * that carry their own parameters.
 */
#include "platform/scene/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::Ease {
namespace {

using std::numbers::pi;

// Turns the curve half a turn about (0.5, 0.5): quadOut(0.25) is 1 - 0.75 * 0.75 = 0.4375.
double out(double (*in)(double), double t) {
    return 1 - in(1 - t);
}

// The halves meet at 0.5 only because `in(1)` is 1.
double inOut(double (*in)(double), double t) {
    return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

// Dips below 0 until t reaches overshoot / (overshoot + 1), then climbs to 1.
double back(double t, double overshoot) {
    return t * t * ((overshoot + 1) * t - overshoot);
}

}  // namespace

double linear(double t) {
    return t;
}

double sineIn(double t) {
    return 1 - std::cos(t * pi / 2);
}

double sineOut(double t) {
    return out(sineIn, t);
}

double sineInOut(double t) {
    return inOut(sineIn, t);
}

double quadIn(double t) {
    return t * t;
}

double quadOut(double t) {
    return out(quadIn, t);
}

double quadInOut(double t) {
    return inOut(quadIn, t);
}

double cubicIn(double t) {
    return t * t * t;
}

double cubicOut(double t) {
    return out(cubicIn, t);
}

double cubicInOut(double t) {
    return inOut(cubicIn, t);
}

double quartIn(double t) {
    return t * t * t * t;
}

double backIn(double t) {
    return back(t, STANDARD_OVERSHOOT);
}

double backOut(double t) {
    return out(backIn, t);
}

double bounceOut(double t) {
    // A fall and three hops, each half as long as the one before; time is counted in lengths of the fall.
    const double time = t * 2.75;
    double apex = 0;
    double halfHop = 1;
    // At t = 0.5, time is 1.375, past the fall's end at 1, so the first hop applies: 1 - 0.25 +
    // 0.015625 = 0.765625. The lower limit on `halfHop` ends the search at the third hop, even
    // when t exceeds 1.
    while (time > apex + halfHop && halfHop > 0.125) {
        apex += 1.5 * halfHop;
        halfHop /= 2;
    }
    return 1 - halfHop * halfHop + (time - apex) * (time - apex);
}

Easing backInBy(double overshoot) {
    return [overshoot](double t) { return back(t, overshoot); };
}

Easing backOutBy(double overshoot) {
    return [overshoot](double t) { return 1 - back(1 - t, overshoot); };
}

Easing elasticOutBy(double amplitude, double period) {
    // `asin` needs an argument of at most 1, so smaller amplitudes count as 1. The phase then
    // makes the curve start at exactly the height where 1 + height * sin(-phase) is 0.
    const double height = std::max(amplitude, 1.0);
    const double phase = std::asin(1 / height);
    return [=](double t) { return 1 + height * std::exp2(-10 * t) * std::sin(2 * pi * t / period - phase); };
}

}  // namespace platform::Ease
