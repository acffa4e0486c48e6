#pragma once

#include <array>
#include <pugixml.hpp>
#include <string>

namespace qm {

/// A studio contestant, or the viewer at home.
class PlayerModel {
public:
    /// Positions in every list of players, points, answers and scores.
    static constexpr int PLAYER_ONE = 0;
    static constexpr int PLAYER_TWO = 1;
    static constexpr int PLAYER_THREE = 2;
    static constexpr int PLAYER_CONTESTANT = 3;  ///< The viewer.

    static constexpr int STUDIO_PLAYERS = 3;
    static constexpr int ALL_PLAYERS = 4;

    /// A contestant. A missing element gives an empty name and an empty gender.
    explicit PlayerModel(pugi::xml_node element);

    /// The viewer.
    explicit PlayerModel(std::string name);

    const std::string& name() const { return _name; }

    /// In lower case.
    const std::string& gender() const { return _gender; }

private:
    std::string _name;
    std::string _gender = "male";
};

/// One count for each player, the viewer last.
using PlayerPoints = std::array<int, PlayerModel::ALL_PLAYERS>;

}  // namespace qm
