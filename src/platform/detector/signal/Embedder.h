#pragma once

#include <span>
#include <vector>

namespace platform::mark {

/// The mark of `episode`, shaped to stand under the masking threshold of `host`, to which the caller adds it. Both
/// are one channel at RATE, of the same length, which is MAX_SECONDS at most. Silence stays silent, and the sum
/// stays within full scale. `strengthDb` moves the whole mark up or down against the shipped setting, 0.
std::vector<float> makeMark(std::span<const float> host, int episode, double strengthDb = 0);

}  // namespace platform::mark
