#pragma once

#include <array>
#include <string_view>

namespace qm {

/// What the number of a game state counts: a question, a game, a round, or nothing.
enum class StateType { TYPE_DEFAULT, TYPE_GAME, TYPE_YEAR_SPHERE, TYPE_QUESTION, TYPE_VIDEO };

constexpr std::string_view nameOf(StateType type) {
    constexpr std::array NAMES{"type_default", "type_game", "type_year_sphere", "type_question", "type_video"};
    return NAMES.at(static_cast<std::size_t>(type));
}

}  // namespace qm
