/*
 * Sets four season buttons around a point 10 above the screen's centre and moves them in and out
 * vertically. The constructor stores each button with its resting height and stagger in
 * `_choices`; `show` and `hide` both walk that list, so they share the same figures. A tap goes to
 * `select`, which lets one choice through and then stays shut until the next `show`.
 */
#include "display/screens/prizes/MyPrizesStateSeasonSelect.h"

#include <fmt/core.h>

#include "core/QMScreenRes.h"

namespace qm {
namespace {

constexpr double OUT_OF_VIEW = 600;
constexpr Seconds MOVE_TIME = 0.3s;

struct Place {
    int season;
    Point offset;  ///< from the grid's centre, a little out of true
    double backgroundScale;
    double labelY;
    Seconds stagger;
};

constexpr Place PLACES[] = {
    {1, {-154, -104}, 1, 6, 0.15s},
    {2, {162, -97}, -1, 6, 0.1s},
    {3, {-160, 104}, -1, 0, 0.05s},
    {4, {160, 108}, 1, 0, 0s},
};

}  // namespace

MyPrizesStateSeasonSelect::MyPrizesStateSeasonSelect(const AssetStore& assets) {
    const Texture background = assets.texture("my_prizes_season_selection_bg");
    for (const Place& place : PLACES) {
        const double restY = QMScreenRes::SCREEN_CENTER_Y() - 10 + place.offset.y;
        const auto button = add<MyPrizesSeasonButton>(seasonTitle(assets, place.season), background,
                                                      place.backgroundScale, place.backgroundScale);
        button->setName(fmt::format("season_{}", place.season));
        button->setLabelY(place.labelY);
        button->setPosition(QMScreenRes::SCREEN_CENTER_X() + place.offset.x, restY - OUT_OF_VIEW);
        listen(*button, Event::TRIGGERED, [this, season = place.season] { select(season); });
        _choices.push_back({button, restY, place.stagger});
    }
    // A hide before the first show would otherwise sweep the buttons across the screen.
    setVisible(false);
}

void MyPrizesStateSeasonSelect::show(Seconds delay) {
    setVisible(true);
    _selected = false;
    for (const auto& [button, restY, stagger] : _choices) {
        button->stopTweens();
        // Each entry starts from the full distance below, wherever an interrupted move left the
        // button.
        button->setY(restY + OUT_OF_VIEW);
        tween(button).y(restY).over(MOVE_TIME).delay(delay + stagger).ease(Ease::backOut);
    }
}

void MyPrizesStateSeasonSelect::hide() {
    for (const auto& [button, restY, stagger] : _choices) {
        button->stopTweens();
        Tween& move = tween(button).y(restY + OUT_OF_VIEW).over(MOVE_TIME).delay(stagger).ease(Ease::quartIn);
        // The first button has the longest stagger, so its move ends last: at 0.15 + 0.3 = 0.45 s,
        // against 0.3 s for the fourth. Hiding the whole group at that point cuts no other button
        // short.
        if (button == _choices.front().button) {
            move.then([this] { setVisible(false); });
        }
    }
}

void MyPrizesStateSeasonSelect::select(int season) {
    if (!std::exchange(_selected, true)) {
        dispatch(Event::TRIGGERED, season);
    }
}

}  // namespace qm
