#pragma once

#include <span>
#include <vector>

namespace platform::mark {

/// The mark of `episode`, shaped to hide under `host`, to which the caller adds it. Both are one channel at RATE,
/// of the same length, which is MAX_SECONDS at most. Silence stays silent.
std::vector<float> makeMark(std::span<const float> host, int episode);

}  // namespace platform::mark
