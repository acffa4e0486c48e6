/*
 * Cuts a stretch down to its end, or resamples it to a mark's pace by picking nearest samples.
 */
#include "platform/detector/receiver/Timeline.h"

#include <algorithm>

namespace platform::mark {

Stretch Stretch::last(double seconds) const {
    const std::size_t count = std::min(samples.size(), static_cast<std::size_t>(seconds * INPUT_RATE));
    // Moves the start by the samples dropped: keeping 300 of 1000 from 5000 gives 5700.
    return {samples.last(count), start + static_cast<std::int64_t>(samples.size() - count)};
}

std::vector<float> Stretch::atPace(double pace) const {
    std::vector<float> picked;
    picked.reserve(static_cast<std::size_t>(static_cast<double>(samples.size()) * pace) + 1);
    forEachAtPace(pace, [&](std::size_t, float sample) { picked.push_back(sample); });
    return picked;
}

}  // namespace platform::mark
