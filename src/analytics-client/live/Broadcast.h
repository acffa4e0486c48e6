#pragma once

#include <nlohmann/json_fwd.hpp>

#include "analytics-client/Types.h"

namespace vantra {

/// One item of a broadcast schedule. Times count from the Unix epoch.
struct Broadcast {
    /// Throws when the times, the version or the episode are missing or unreadable.
    static Broadcast fromItem(const nlohmann::json& item);

    /// The "id" member of an object of the schedule service; empty when it has none.
    static std::string idOf(const nlohmann::json& object);

    Milliseconds clipLength() const { return endTime - startTime; }
    /// A broadcast does not cover its own end instant.
    bool isPlaying(Milliseconds timestamp) const { return startTime <= timestamp && timestamp < endTime; }
    std::string toString() const;

    Milliseconds startTime{0};
    Milliseconds endTime{0};
    std::string id;
    std::string versionId;
    std::string episodeId;
};

}  // namespace vantra
