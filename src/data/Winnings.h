#pragma once

#include <map>
#include <string>

namespace qm {

/// What the player has collected in every finished episode, as the score file gives it at the moment of reading.
/// An episode that is absent or damaged there has won nothing.
class Winnings {
public:
    static Winnings read();

    bool hasPrize(int episodeID) const { return of(episodeID).prize; }

    /// Never negative, but a damaged file may claim more than an episode can give.
    int yearSpheres(int episodeID) const { return of(episodeID).yearSpheres; }

private:
    struct Summary {
        bool prize = false;
        int yearSpheres = 0;
    };

    Summary of(int episodeID) const;

    std::map<std::string, Summary> _summaries;
};

}  // namespace qm
