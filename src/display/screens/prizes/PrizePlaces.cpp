/*
 * Holds the fixed layout of the prizes in a constexpr table and hands out one season's rows as a
 * view into it. A prize's picture names are built from its season and episode, not from its id.
 */
#include "display/screens/prizes/PrizePlaces.h"

#include <fmt/core.h>

#include <algorithm>

namespace qm {
namespace {

// Sorted by season. Each row: {id, season, episode}, x, y, width.
constexpr PrizePlace PLACES[] = {
    {{56, 1, 2}, -398, -10, 270},  {{57, 1, 3}, -160, 80, 200},   {{73, 1, 4}, 440, 60, 240},
    {{74, 1, 7}, 190, -65, 210},   {{58, 1, 6}, 312, -80, 229},   {{59, 1, 8}, 322, 42, 192},
    {{60, 1, 9}, -40, -20, 255},   {{61, 1, 10}, 190, 50, 202},   {{62, 1, 11}, -278, 75, 194},
    {{63, 1, 12}, -215, -65, 261}, {{64, 1, 13}, 430, -80, 190},  {{65, 2, 2}, -216, 80, 202},
    {{66, 2, 3}, 420, -35, 264},   {{67, 2, 4}, -80, 0, 282},     {{68, 2, 5}, 295, -60, 206},
    {{69, 2, 6}, 295, 72, 236},    {{70, 2, 9}, -385, -20, 266},  {{71, 2, 11}, -238, -55, 283},
    {{72, 2, 13}, 175, -10, 239},  {{1, 3, 1}, -252, -60, 266},   {{2, 3, 2}, 194, -44, 189},
    {{4, 3, 4}, -282, 70, 222},    {{5, 3, 5}, 380, 65, 309},     {{6, 3, 6}, -94, -30, 257},
    {{7, 3, 7}, 322, -70, 223},    {{8, 3, 8}, -140, 80, 221},    {{9, 3, 9}, 200, 70, 306},
    {{11, 3, 11}, -406, 60, 241},  {{12, 3, 12}, -400, -60, 269}, {{15, 3, 15}, 440, -60, 183},
    {{76, 4, 1}, 324, -90, 220},   {{77, 4, 2}, -155, 75, 210},   {{87, 4, 3}, -310, -45, 220},
    {{82, 4, 4}, -407, 70, 206},   {{88, 4, 5}, 200, -47, 190},   {{78, 4, 6}, -112, -37, 170},
    {{83, 4, 7}, 450, -60, 230},   {{75, 4, 8}, -25, -44, 140},   {{81, 4, 9}, 437, 76, 150},
    {{79, 4, 10}, 335, 50, 210},   {{85, 4, 11}, -207, -90, 170}, {{80, 4, 12}, -428, -40, 196},
    {{84, 4, 13}, -277, 65, 170},  {{86, 4, 14}, -30, 75, 200},   {{89, 4, 15}, 215, 78, 200},
};

}  // namespace

// The row {56, 1, 2} gives "prize_s1e2_prize".
std::string PrizeID::pictureName() const {
    return fmt::format("prize_s{}e{}_prize", season, episode);
}

std::string PrizeID::overlayName() const {
    return fmt::format("prize_s{}e{}_overlay", season, episode);
}

// Two binary searches find the first row of the season and the first row past it, so a row out of
// season order would break the result. Season 2 gives the eight rows with ids 65 to 72, in table
// order, which is also the drawing order. For season 5 both searches stop at the table's end and
// the span is empty. The table is static, so a span stays valid after the call.
std::span<const PrizePlace> prizePlaces(int season) {
    const auto seasonOf = [](const PrizePlace& place) { return place.prize.season; };
    return {std::ranges::lower_bound(PLACES, season, {}, seasonOf),
            std::ranges::upper_bound(PLACES, season, {}, seasonOf)};
}

}  // namespace qm
