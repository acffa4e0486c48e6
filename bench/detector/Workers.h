#pragma once

#include <functional>
#include <vector>

namespace sim {

/// Runs `tasks` on `threads` workers, waits for all of them, and throws again what the first to fail threw.
void runAll(const std::vector<std::function<void()>>& tasks, int threads);

}  // namespace sim
