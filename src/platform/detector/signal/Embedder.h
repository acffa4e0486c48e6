#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace platform::mark {

/// The mark of `episode`, shaped to stand under the masking threshold of `host`, to which the caller adds it. Both
/// are one channel at RATE, of the same length. Silence stays silent, and the sum stays within full scale.
/// `strengthDb` moves the whole mark up or down against the shipped setting, 0. The host's first sample lies at
/// `start` on the mark's timeline, and its last within MAX_SECONDS of the timeline's start.
std::vector<float> makeMark(std::span<const float> host, int episode, double strengthDb = 0, std::int64_t start = 0);

}  // namespace platform::mark
