#pragma once

#include <map>
#include <vector>

#include "Support.h"

namespace bake {

/// What can be said about a moment of an episode, by the names that the host's lines use. One that does not apply is
/// empty.
using Facts = std::map<std::string, std::string, std::less<>>;

struct Moment {
    std::string type;
    double seconds = 0;  ///< From the start of the sound file.
    Facts facts;
};

struct Episode {
    std::vector<Moment> moments;  ///< In order of time. The first, of the type "start", is no event of the app's.
    double end = 0;               ///< Of the last event, in seconds from the start of the sound file.
};

/// Reads the data.xml and events.xml of a folder.
Episode readEpisode(const fs::path& folder);

}  // namespace bake
