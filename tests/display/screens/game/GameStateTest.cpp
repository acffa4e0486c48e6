/*
 * Checks how stateNumber reads the digits that follow a state's name in an id.
 */
#include "display/screens/game/GameState.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(GameStateTest, ReadsTheNumberFromAnId) {
    const std::vector<std::tuple<std::string, std::string, int>> cases{
        {"category", "category12", 12}, {"yearsphereresultplayer4total", "yearsphereresultplayer4total1", 1},
        {"category", "category3b", 3},  {"category", "7", 7},
        {"category", "category", -1},   {"category", "", 0},
        {"category", "category-2", 0},  {"category", "category99999999999", 0},
        {"video", "videoallplay3", 0},
    };
    // A bare state name gives -1, whereas an empty id, a minus sign, other letters or a number too
    // big for an int give 0.
    for (const auto& [state, id, number] : cases) {
        EXPECT_EQ(stateNumber(state, id), number) << id;
    }
}

}  // namespace
}  // namespace qm
