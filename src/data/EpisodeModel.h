#pragma once

#include <pugixml.hpp>
#include <string>

#include "core/Prelude.h"

namespace qm {

/// One scheduled transmission.
class EpisodeModel {
public:
    /// Reads an `episode` element of the configuration. A `tx` that is absent or no date lies long ago.
    explicit EpisodeModel(pugi::xml_node element);

    /// -1 when the element gives none.
    int id() const { return _id; }

    /// The episode's number within its season.
    int episode() const { return _episode; }

    /// It is marked as opening a season, whatever its number.
    bool firstEpisode() const { return _firstEpisode; }

    /// The transmission was already past when the model was made.
    bool offAir() const { return _offAir; }

    WallTime tx() const { return _tx; }

    /// `tx` in milliseconds since 1970.
    std::int64_t time() const { return _tx.time_since_epoch().count(); }

    /// The local weekday; 0 is Sunday.
    int day() const;

    /// "5/3/2016" for the fifth of March.
    std::string date() const;

    /// Whole seconds from now; 0 once the transmission has begun.
    std::chrono::seconds delay() const;

private:
    int _id;
    int _episode;
    WallTime _tx;
    bool _offAir;
    bool _firstEpisode;
};

}  // namespace qm
