/*
 * Runs the board that the viewer picks a sphere from, in a twelve-place and an eight-place layout.
 * A tap bubbles up from a sphere, and the board turns it into a pick if it is accepting one. The
 * pick then updates the board, the shelf, the analytics and finally the episode. Calls are
 * expected as show, enableYearSpheres, then hide, which makes the pick itself if none has come.
 */
#include "display/screens/game/GameYearSphereHolder.h"

#include "core/QMAnalytics.h"
#include "core/QMEpisode.h"
#include "core/QMScreenRes.h"
#include "sound/QMSound.h"

namespace qm {

// The number in a picture's name isn't always the id: picture 12 has id 0. The order counts too,
// as hide gives the first sphere still visible: 9, or 3 once 9 is taken.
const std::array<GameYearSphereHolder::Place, 12> GameYearSphereTable::PLACES{{
    {"year_sphere_table_ys_09", 9, {-225, -240}},
    {"year_sphere_table_ys_03", 3, {-75, -240}},
    {"year_sphere_table_ys_12", 0, {75, -240}},
    {"year_sphere_table_ys_11", 11, {225, -240}},
    {"year_sphere_table_ys_02", 2, {-270, -140}},
    {"year_sphere_table_ys_04", 4, {-90, -140}},
    {"year_sphere_table_ys_05", 5, {90, -140}},
    {"year_sphere_table_ys_06", 6, {270, -140}},
    {"year_sphere_table_ys_10", 10, {-315, -40}},
    {"year_sphere_table_ys_07", 7, {-105, -40}},
    {"year_sphere_table_ys_01", 1, {105, -40}},
    {"year_sphere_table_ys_08", 8, {315, -40}},
}};

const std::array<GameYearSphereHolder::Place, 8> GameYearSpherePyramid::PLACES{{
    {"year_sphere_pyramid_ys_01", 0, {-210, 105}},
    {"year_sphere_pyramid_ys_02", 1, {-70, 105}},
    {"year_sphere_pyramid_ys_03", 2, {70, 105}},
    {"year_sphere_pyramid_ys_04", 3, {210, 105}},
    {"year_sphere_pyramid_ys_05", 4, {-130, -20}},
    {"year_sphere_pyramid_ys_06", 5, {0, -20}},
    {"year_sphere_pyramid_ys_07", 6, {130, -20}},
    {"year_sphere_pyramid_ys_08", 7, {0, -145}},
}};

GameYearSphereTable::GameYearSphereTable(const AssetStore& assets, Ref<GameYearSphereShelf> shelf)
    : GameYearSphereHolder(assets, std::move(shelf), "year_sphere_table", PLACES, 0.65 * QMScreenRes::SCREEN_HEIGHT()) {
}

GameYearSpherePyramid::GameYearSpherePyramid(const AssetStore& assets, Ref<GameYearSphereShelf> shelf)
    : GameYearSphereHolder(assets, std::move(shelf), "year_sphere_pyramid", PLACES, QMScreenRes::SCREEN_CENTER_Y()) {}

GamePyramidYearSphere::GamePyramidYearSphere(const Texture& picture, int id) : Image(picture), _id(id) {
    alignPivot();
    onTap(*this, [this] { bubble(Event::TRIGGERED, _id); });
}

GameYearSphereHolder::GameYearSphereHolder(const AssetStore& assets, Ref<GameYearSphereShelf> shelf,
                                           std::string_view board, std::span<const Place> places, double y)
    : _shelf(std::move(shelf)) {
    addPicture(*this, assets.texture(board));
    for (const auto& place : places) {
        const auto& sphere = _spheres.emplace_back(add<GamePyramidYearSphere>(assets.texture(place.picture), place.id));
        sphere->setPosition(place.centre.x, place.centre.y);
        listen(*sphere, Event::TRIGGERED, [this, id = place.id] {
            // Spheres send their taps even while the board is disabled, so the test is made here.
            if (_acceptsPick) {
                QMSound::inst().playSFX(QMSound::SFX_YEAR_SPHERE_CHOOSE_SELECT);
                pick(id);
            }
        });
    }
    setScale(byScreenHeight(1.0, 0.9, 0.8));
    // Needs the scaled width, so it follows setScale. A board 800 wide is centred at -800 with its
    // right edge at -400, well off the screen.
    setPosition(-width(), y);
    setVisible(false);
}

void GameYearSphereHolder::show(GameState /*state*/) {
    setYearSpheres();
    activeComponents().add(*this);
    setVisible(true);
    slideTo(QMScreenRes::SCREEN_CENTER_X());
}

void GameYearSphereHolder::hide() {
    // A board that isn't on view must not hand out a sphere.
    if (!isVisible()) {
        return;
    }
    const auto first = std::ranges::find_if(_spheres, &DisplayObject::isVisible);
    if (_acceptsPick && first != _spheres.end()) {
        pick((*first)->id());
    }
    slideTo(-width()).then([this] { hideComplete(); });
}

// Picks count from this moment, though the tint takes three seconds to clear.
void GameYearSphereHolder::enableYearSpheres() {
    _acceptsPick = true;
    tintTo(WHITE, Ease::quadIn);
}

void GameYearSphereHolder::disableYearSpheres() {
    _acceptsPick = false;
    tintTo(0x333333, Ease::quadOut);
}

// Just hides spheres. One that was exchanged comes back through pick.
void GameYearSphereHolder::setYearSpheres() {
    for (const int id : QMEpisode::inst().getRecievedYearSpheres()) {
        setSphereVisible(id, false);
    }
}

void GameYearSphereHolder::setSphereVisible(int id, bool visible) {
    if (const auto sphere = std::ranges::find(_spheres, id, &GamePyramidYearSphere::id); sphere != _spheres.end()) {
        (*sphere)->setVisible(visible);
    }
}

// Closes the board to further picks first. If the viewer already has a sphere, the two are
// exchanged: holding 4 and picking 7 hides 7, brings 4 back and has the shelf swap 4 for 7.
void GameYearSphereHolder::pick(int id) {
    auto& episode = QMEpisode::inst();
    _acceptsPick = false;
    setSphereVisible(id, false);
    if (episode.hasPlayerRecievedYearSphere()) {
        const int held = episode.getCurrentYearSphereID();
        setSphereVisible(held, true);
        _shelf->swapYearSphere(held, id);
    } else {
        _shelf->addYearSphere(id);
    }
    QMAnalytics::inst().logAction(
        QMAnalytics::ACTION_COLLECT, QMAnalytics::ACTION_TYPE_YEAR_SPHERE,
        {{QMAnalytics::LABEL_EPISODE_ID, QMEpisode::episodeID()}, {QMAnalytics::LABEL_ROUND_ID, episode.roundID()}});
    // Saved last, because the questions to the episode above must be answered as things stood
    // before this pick.
    episode.saveYearSphere(id);
}

void GameYearSphereHolder::tintTo(Color color, const Easing& easing) {
    // Covers the board's own picture as well as the spheres. Running tints are stopped so that a
    // quick enable and disable don't pull against each other.
    for (const auto& picture : children()) {
        picture->stopTweens();
        tween(picture).tint(color).over(3s).ease(easing);
    }
}

Tween& GameYearSphereHolder::slideTo(double x) {
    // A show during the slide out turns the board round from where it is.
    stopTweens();
    return tween().x(x).over(4s).ease(Ease::quadInOut);
}

}  // namespace qm
