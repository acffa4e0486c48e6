#pragma once

#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/PlayerModel.h"
#include "data/RoundModel.h"

namespace qm {

/// Why an episode's files cannot be played.
class BadEpisode : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The models that an episode's `data.xml` describes.
struct EpisodeContent {
    static constexpr int ROUNDS = 7;
    static constexpr int QUESTIONS = 12;
    static constexpr int NO_ROUND = -1;
    /// A few rounds or games to spare do no harm; a file with more than this many of either is damaged.
    static constexpr int MAX_IN_BANK = 20;

    /// Builds the models from the `episode` element. Throws `BadEpisode` when it is missing, has too few rounds or
    /// far too many rounds or games, or gives two rounds one id, which saved progress could not tell apart.
    static EpisodeContent read(pugi::xml_node episode);

    /// Question rounds and game rounds alternate, and the last two rounds are both games.
    static int roundOfQuestion(int number);
    static int roundOfGame(int number);

    std::vector<RoundModel> rounds;

    /// The three contestants, who have no names until an episode is read, then the viewer.
    std::vector<PlayerModel> players{PlayerModel(pugi::xml_node()), PlayerModel(pugi::xml_node()),
                                     PlayerModel(pugi::xml_node()), PlayerModel("You")};
};

}  // namespace qm
