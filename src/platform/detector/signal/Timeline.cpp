#include "platform/detector/signal/Timeline.h"

#include <algorithm>

namespace platform::mark {

Stretch Stretch::last(double seconds) const {
    const std::size_t count = std::min(samples.size(), static_cast<std::size_t>(seconds * INPUT_RATE));
    return {samples.last(count), start + static_cast<std::int64_t>(samples.size() - count)};
}

std::vector<float> Stretch::atPace(double pace) const {
    // Fixed point, since this loop runs for every pace that a search tries.
    constexpr std::uint64_t ONE = 1ULL << 32;
    const auto step = static_cast<std::uint64_t>(ONE / pace);
    std::vector<float> picked(samples.size() * ONE / step);
    std::uint64_t at = ONE / 2;
    for (float& sample : picked) {
        sample = samples[at / ONE];
        at += step;
    }
    return picked;
}

}  // namespace platform::mark
