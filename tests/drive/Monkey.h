#pragma once

#include <random>
#include <vector>

#include "drive/ScriptedDevice.h"
#include "platform/scene/DisplayObject.h"

namespace drive {

/// Decides, from a seed, what a small child does to the app while someone else plays with the remote control.
class Monkey {
public:
    /// One touch, from finger down to finger up, in logical units.
    struct Stroke {
        platform::Point from;
        platform::Point way;
        platform::Seconds time;
    };

    static constexpr platform::Seconds TOUCH_INTERVAL{0.1};

    Monkey(ScriptedDevice& device, std::uint64_t seed) : _device(device), _chance(seed) {}

    /// Now and then changes the network, the activation or what is on television.
    void meddle();

    /// On average a stroke is shorter than `TOUCH_INTERVAL`, so the time that a long one takes can be made up.
    Stroke nextStroke();

private:
    double between(double from, double to);
    bool sometimes(double probability) { return between(0, 1) < probability; }
    platform::Seconds lasting(double from, double to) { return platform::Seconds(between(from, to)); }

    template <class List>
    auto oneOf(const List& list) {
        return list[_chance() % std::size(list)];
    }

    /// Returns for how long the television is then left alone.
    platform::Seconds useRemoteControl();
    platform::Point aim();

    ScriptedDevice& _device;
    std::mt19937_64 _chance;
    int _episode = 0;
    platform::Seconds _nextProgramme{};
    std::optional<platform::Seconds> _backAt;
    /// The home button would otherwise end every visit to a screen within seconds.
    bool _sparesTopBar = false;
};

}  // namespace drive
