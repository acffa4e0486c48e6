#pragma once

#include <string>
#include <string_view>

#include "data/StateType.h"

namespace qm {

/// What the game screen can be showing. An episode's timed events name these in lower case.
enum class GameState {
    STATE_START_SCREEN,
    STATE_PLAYER_BAR_START,
    STATE_ALERT,
    STATE_GET_READY,
    STATE_CATEGORY,
    STATE_TIE_BREAKER,
    STATE_MULTIPLE_CHOICE_MC,
    STATE_MULTIPLE_CHOICE_TF,
    STATE_PLAYER_ANSWER,
    STATE_QUESTION_ANSWER,
    STATE_QUESTION_POINTS,
    STATE_QUESTION_POINTS_TOTAL,
    STATE_YEAR_SPHERE_WINNER,
    STATE_YEAR_SPHERE_CHOOSE,
    STATE_YEAR_SPHERE_RESULTS_GET_READY,
    STATE_YEAR_SPHERE_RESULTS_PLAYER,
    STATE_YEAR_SPHERE_RESULTS_PLAYER_4_TOTAL,
    STATE_VIDEO,
    STATE_CATEGORY_GAME,
    STATE_GAME_ALL_PLAY,
    STATE_GAME_ALL_PLAY_TIMES_UP,
    STATE_GAME_ALL_PLAY_ANSWER,
    STATE_GAME_SINGLE_PLAY,
    STATE_GAME_SINGLE_PLAY_TIMES_UP,
    STATE_GAME_SINGLE_PLAY_ANSWER,
    STATE_SHOW_WINNER,
    STATE_LOOSER_VIDEO_SCREEN,
    STATE_SEWER,
    STATE_TIME_SHIFT,
    NONE,  ///< No state, or a name that is none of the above.
};

/// The state of a name in lower case.
GameState gameStateNamed(std::string_view name);

std::string_view nameOf(GameState state);
StateType typeOf(GameState state);

/// The number in a state's id, both in lower case: 3 for "category" and "category3". An id without a number gives 0,
/// unless it is the bare name of the state, which gives -1.
int stateNumber(std::string_view state, std::string_view id);

}  // namespace qm
