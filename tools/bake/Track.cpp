/*
 * Animates one numeric property of a layer. The constructor gathers the keys that set the
 * property, in order of time, and at() blends between the two keys around a moment with the ease
 * of the later one.
 */
#include "Track.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bake {
namespace {

using Ease = double (*)(double);

constexpr double PI = std::numbers::pi;

// Each takes the fraction of the way to the next key. "back" overshoots, with about 1.09 at 0.5,
// and "jump" holds the old value until the next key's time.
constexpr std::pair<std::string_view, Ease> EASES[] = {
    {"linear", [](double t) { return t; }},
    {"smooth", [](double t) { return 0.5 - 0.5 * std::cos(PI * t); }},
    {"in", [](double t) { return t * t * t; }},
    {"out", [](double t) { return 1 - std::pow(1 - t, 3); }},
    {"back", [](double t) { return 1 + 2.70158 * std::pow(t - 1, 3) + 1.70158 * std::pow(t - 1, 2); }},
    {"bounce", [](double t) { return 1 - std::abs(std::cos(3.5 * PI * t * t)) * std::pow(1 - t, 1.5); }},
    {"jump", [](double) { return 0.0; }},
};

Ease easeNamed(std::string_view name) {
    const auto found = std::ranges::find_if(EASES, [&](const auto& ease) { return ease.first == name; });
    if (found == std::end(EASES)) {
        throw std::runtime_error(fmt::format("unknown ease \"{}\"", name));
    }
    return found->second;
}

}  // namespace

Track::Track(pugi::xml_node layer, const char* property, double byDefault)
    : _keys{{.value = layer.attribute(property).as_double(byDefault)}} {
    for (const auto key : layer.children("key")) {
        // Keys without this property are skipped, so each property has its own timeline.
        if (const auto value = key.attribute(property)) {
            const double seconds = key.attribute("at").as_double();
            if (seconds < _keys.back().seconds) {
                throw std::runtime_error(fmt::format("the key at {} is out of order", seconds));
            }
            _keys.push_back({seconds, value.as_double(), easeNamed(key.attribute("ease").as_string("smooth"))});
        }
    }
}

double Track::at(double seconds) const {
    // Finds the first key later than the moment. Of several keys at the same time the last one
    // counts, and the division below is never by zero.
    const auto next = std::ranges::upper_bound(_keys, std::max(0.0, seconds), {}, &Key::seconds);
    const Key& last = *std::prev(next);
    if (next == _keys.end()) {
        return last.value;
    }
    // Halfway from 0 to 10, "in" gives 0.125 and so 1.25.
    const double fraction = std::max(0.0, seconds - last.seconds) / (next->seconds - last.seconds);
    return std::lerp(last.value, next->value, next->ease(fraction));
}

}  // namespace bake
