#pragma once

namespace platform::mark {

/// What is playing, and what its mark's clock reads.
struct Fix {
    int episode = 0;
    double seconds = 0;
};

}  // namespace platform::mark
