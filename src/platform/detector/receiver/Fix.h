#pragma once

#include <optional>

namespace platform::mark {

/// What is playing, and what its mark's clock reads.
struct Fix {
    int episode = 0;
    double seconds = 0;
};

/// What some sound told the receiver.
struct News {
    /// The reading at its end, if it found or confirmed the mark.
    std::optional<Fix> fix;
    /// The timeline of the fixes before has plainly gone, as after a seek, whether or not a fix of the next came.
    bool lost = false;
};

}  // namespace platform::mark
