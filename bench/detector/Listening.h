#pragma once

#include <functional>
#include <optional>
#include <span>

#include "platform/detector/receiver/Fix.h"

/// The receiver as the app runs it, fed as a microphone would feed it, and what that costs.
namespace sim {

/// Seconds of one thread's work, against seconds of sound heard.
struct Cost {
    double cpu = 0;
    double heard = 0;

    double percent() const { return 100 * cpu / heard; }
};

void operator+=(Cost& total, const Cost& more);

/// Seconds of sound in each piece that the microphone gives.
constexpr double PIECE_SECONDS = 0.1;

/// Feeds `sound` to a fresh receiver, and calls `step(seconds, news, cost)` after each piece.
void listen(std::span<const float> sound, const std::function<void(double, const platform::mark::News&, Cost)>& step);

}  // namespace sim
