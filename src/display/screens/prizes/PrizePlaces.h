#pragma once

#include <span>
#include <string>

namespace qm {

/// Seasons are numbered from 1.
inline constexpr int SEASON_COUNT = 4;

constexpr bool isSeason(int season) {
    return season >= 1 && season <= SEASON_COUNT;
}

/// One episode's prize.
struct PrizeID {
    int id = 0;  ///< the episode's id, unique across the seasons
    int season = 0;
    int episode = 0;  ///< the episode's number within its season

    std::string pictureName() const;
    std::string overlayName() const;
};

/// Where a prize stands in its season's room.
struct PrizePlace {
    PrizeID prize;
    double x = 0;  ///< from the screen's centre
    double y = 0;
    double width = 0;  ///< twice the width at which it is drawn
};

/// A season's places, back to front; none for an unknown season.
std::span<const PrizePlace> prizePlaces(int season);

}  // namespace qm
