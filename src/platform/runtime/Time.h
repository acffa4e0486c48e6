#pragma once

#include <chrono>

namespace platform {

using namespace std::chrono_literals;

using Seconds = std::chrono::duration<double>;

/// A moment of the wall clock.
using WallTime = std::chrono::sys_time<std::chrono::milliseconds>;

inline constexpr int FRAMES_PER_SECOND = 60;
inline constexpr Seconds FRAME_TIME{1.0 / FRAMES_PER_SECOND};

/// Whether `due` has come, forgiving the rounding of times that were added up.
constexpr bool hasCome(Seconds due, Seconds now) {
    return due <= now + Seconds{1e-6};
}

}  // namespace platform
