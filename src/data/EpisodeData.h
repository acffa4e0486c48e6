#pragma once

#include <string>

#include "data/Fields.h"

namespace qm {

/// Which episode has been played, in the words of its own files.
struct EpisodeData {
    std::string id;
    std::string season;
    std::string episode;  ///< Its number within the season.

    /// These two give 0 for a text that is not a number.
    int seasonNumber() const { return fields::integer(season).value_or(0); }
    int episodeNumber() const { return fields::integer(episode).value_or(0); }
};

}  // namespace qm
