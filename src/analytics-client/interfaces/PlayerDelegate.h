#pragma once

#include "analytics-client/Types.h"

namespace vantra {

/// What the client asks of the caller's media player.
class PlayerDelegate {
public:
    virtual ~PlayerDelegate() = default;

    virtual Milliseconds getPosition() = 0;
    /// For a live stream: the programme time of the picture on show, since the Unix epoch.
    virtual Milliseconds getTimestamp() = 0;
};

}  // namespace vantra
