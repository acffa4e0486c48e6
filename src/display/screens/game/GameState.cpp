/*
 * Maps game states to the names that timed events use and to their broader types, by searching one
 * table, and reads the number that an event's id carries. The lookups are linear and compare the
 * fields, so the order of the rows has no effect on them.
 */
#include "display/screens/game/GameState.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace qm {
namespace {

using enum GameState;
using enum StateType;

struct Row {
    GameState state;
    std::string_view name;
    StateType type;
};

// The names are what the lookup compares, so they must match the events letter for letter. They
// can't be derived from the enumerators: STATE_LOOSER_VIDEO_SCREEN is "looservideoscene" and
// STATE_QUESTION_POINTS_TOTAL is "questionpointtotal".
constexpr auto STATES = std::to_array<Row>({
    {STATE_START_SCREEN, "startscreen", TYPE_DEFAULT},
    {STATE_PLAYER_BAR_START, "playerbarstart", TYPE_DEFAULT},
    {STATE_ALERT, "alertframe", TYPE_DEFAULT},
    {STATE_GET_READY, "getready", TYPE_DEFAULT},
    {STATE_CATEGORY, "category", TYPE_QUESTION},
    {STATE_TIE_BREAKER, "tiebreaker", TYPE_DEFAULT},
    {STATE_MULTIPLE_CHOICE_MC, "multiplechoicemc", TYPE_QUESTION},
    {STATE_MULTIPLE_CHOICE_TF, "multiplechoicetf", TYPE_QUESTION},
    {STATE_PLAYER_ANSWER, "playeranswer", TYPE_QUESTION},
    {STATE_QUESTION_ANSWER, "questionanswer", TYPE_QUESTION},
    {STATE_QUESTION_POINTS, "questionpoints", TYPE_QUESTION},
    {STATE_QUESTION_POINTS_TOTAL, "questionpointtotal", TYPE_YEAR_SPHERE},
    {STATE_YEAR_SPHERE_WINNER, "yearspherewinner", TYPE_YEAR_SPHERE},
    {STATE_YEAR_SPHERE_CHOOSE, "yearspherechoose", TYPE_YEAR_SPHERE},
    {STATE_YEAR_SPHERE_RESULTS_GET_READY, "yearsphereresultgetready", TYPE_YEAR_SPHERE},
    {STATE_YEAR_SPHERE_RESULTS_PLAYER, "yearsphereresultplayer", TYPE_YEAR_SPHERE},
    {STATE_YEAR_SPHERE_RESULTS_PLAYER_4_TOTAL, "yearsphereresultplayer4total", TYPE_YEAR_SPHERE},
    {STATE_VIDEO, "video", TYPE_VIDEO},
    {STATE_CATEGORY_GAME, "categorygame", TYPE_GAME},
    {STATE_GAME_ALL_PLAY, "gameallplay", TYPE_GAME},
    {STATE_GAME_ALL_PLAY_TIMES_UP, "gameallplaytimesup", TYPE_GAME},
    {STATE_GAME_ALL_PLAY_ANSWER, "gameallplayanswer", TYPE_GAME},
    {STATE_GAME_SINGLE_PLAY, "gamesingleplay", TYPE_GAME},
    {STATE_GAME_SINGLE_PLAY_TIMES_UP, "gamesingleplaytimesup", TYPE_GAME},
    {STATE_GAME_SINGLE_PLAY_ANSWER, "gamesingleplayanswer", TYPE_GAME},
    {STATE_SHOW_WINNER, "showwinner", TYPE_DEFAULT},
    {STATE_LOOSER_VIDEO_SCREEN, "looservideoscene", TYPE_DEFAULT},
    {STATE_SEWER, "gamesewer", TYPE_DEFAULT},
    {STATE_TIME_SHIFT, "timeshift", TYPE_DEFAULT},
    {NONE, "", TYPE_DEFAULT},
});
// Relies on NONE being the last enumerator. A new state goes before it and gets one row here.
static_assert(STATES.size() == static_cast<std::size_t>(NONE) + 1, "every state has a row");

const Row& rowOf(GameState state) {
    // Dereferenced without a test for the end, which holds as long as the state has a row.
    return *std::ranges::find(STATES, state, &Row::state);
}

}  // namespace

GameState gameStateNamed(std::string_view name) {
    const auto row = std::ranges::find(STATES, name, &Row::name);
    return row == STATES.end() ? NONE : row->state;
}

std::string_view nameOf(GameState state) {
    return rowOf(state).name;
}

StateType typeOf(GameState state) {
    return rowOf(state).type;
}

int stateNumber(std::string_view state, std::string_view id) {
    if (id == state) {
        return -1;
    }
    std::string rest(id);
    // Cuts the name out and leaves the rest to be parsed. "yearsphereresultplayer" in
    // "yearsphereresultplayer4total" leaves "4total", which gives 4. An id that lacks the name is
    // parsed whole.
    if (const auto at = rest.find(state); at != std::string::npos) {
        rest.erase(at, state.size());
    }
    int number = 0;
    // Parsing stops at the first character that is no digit. With no leading digits, or a number
    // too large for an int, number keeps its 0.
    std::from_chars(rest.data(), rest.data() + rest.size(), number);
    return std::max(number, 0);  // a minus sign is not a digit
}

}  // namespace qm
