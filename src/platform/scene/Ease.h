#pragma once

#include <functional>

namespace platform {

/// Maps the part of a tween's time that has passed, 0 to 1, to the part of its way.
using Easing = std::function<double(double)>;

namespace Ease {

inline constexpr double STANDARD_OVERSHOOT = 1.70158;

double linear(double t);
double sineIn(double t);
double sineOut(double t);
double sineInOut(double t);
double quadIn(double t);
double quadOut(double t);
double quadInOut(double t);
double cubicIn(double t);
double cubicOut(double t);
double cubicInOut(double t);
double quartIn(double t);
double backIn(double t);
double backOut(double t);
double bounceOut(double t);

Easing backInBy(double overshoot);
Easing backOutBy(double overshoot);
Easing elasticOutBy(double amplitude, double period);

}  // namespace Ease
}  // namespace platform
