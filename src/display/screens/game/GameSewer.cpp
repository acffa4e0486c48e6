/*
 * Builds the losing scene from three layers, wall, soil and shelf, and slides them up from below
 * the screen and down again. The layers are filled one step per frame to spread the work, and join
 * the scene together in the last step. Showing it may come before that: the layers then rise while
 * still detached, and the last step fills the shelf. _detail, made after the slots, tells show
 * whether the shelf can be filled yet.
 */
#include "display/screens/game/GameSewer.h"

#include "core/QMEpisode.h"
#include "core/QMLogger.h"
#include "core/QMScreenRes.h"
#include "display/components/MyPrizesShowDetail.h"

namespace qm {
namespace {

// How far below its resting place each layer waits.
constexpr double DEPTH = 768;
// Used by both easings: a rising layer shoots past its place and settles back, and a sinking one
// lifts a little before it drops.
constexpr double OVERSHOOT = 3;

double soilY() {
    return 0.25 * QMScreenRes::SCREEN_HEIGHT();
}

double shelfY() {
    return QMScreenRes::SCREEN_HEIGHT() - byScreenHeight(150, 100, 50);
}

Ref<Image> addAcrossScreen(Sprite& layer, const Texture& texture, double y) {
    auto strip = layer.add<Image>(texture);
    strip->setWidth(QMScreenRes::SCREEN_WIDTH());
    strip->setY(y);
    return strip;
}

// Starts from the waiting depth whatever the layer was doing, so each show plays the whole rise. A
// layer that rests at 192 starts from 960.
void rise(Sprite& layer, double y) {
    layer.stopTweens();
    layer.setY(y + DEPTH);
    layer.tween().y(y).over(0.5s).ease(Ease::backOutBy(OVERSHOOT));
}

// Leaves the current y alone, so a layer hidden halfway through its rise sinks from where it is.
void sink(Sprite& layer, double y) {
    layer.stopTweens();
    layer.tween().y(y + DEPTH).over(0.5s).ease(Ease::backInBy(OVERSHOOT));
}

}  // namespace

GameSewer::GameSewer(const AssetStore& assets) : _assets(assets) {
    setVisible(false);
    int frame = 0;
    // The order matters: the slots and the detail are added to the shelf, and assemble needs all
    // layers filled.
    for (const auto step : {&GameSewer::createWall, &GameSewer::createSoil, &GameSewer::createShelf,
                            &GameSewer::createSlots, &GameSewer::createDetail, &GameSewer::assemble}) {
        afterFrames(++frame, [this, step] { (this->*step)(); });
    }
}

void GameSewer::createWall() {
    QMLogger::log(this, "CREATE BACKGROUND");
    const auto piece = _assets.texture("game_sewer_wall_piece");
    for (int index = 0; index < 8; ++index) {
        // Pieces overlap by 10 to leave no seam: at a height of 100 they lie at 0, 90, 180 and so
        // on.
        addAcrossScreen(*_wall, piece, index * (piece.height() - 10));
    }
    // Done after the pieces are in, since the pivot depends on their joint height. The wall's y is
    // then its bottom edge, which show brings to the bottom of the screen.
    _wall->alignPivot(HAlign::left, VAlign::bottom);
    _wall->setTouchable(false);
    _wall->flatten();
}

void GameSewer::createSoil() {
    QMLogger::log(this, "CREATE POO");
    const double top = addAcrossScreen(*_soil, _assets.texture("game_sewer_soil"), 0)->height();
    QMLogger::log(this, "CREATE DIRT");
    const auto dirt = _soil->add<TiledImage>(_assets.texture("game_sewer_soil_pattern"));
    dirt->setSize(3 * dirt->width(), 3 * dirt->height());
    dirt->setY(top);
    _soil->flatten();
}

void GameSewer::createShelf() {
    QMLogger::log(this, "CREATE SHELF");
    addAcrossScreen(*_shelf, _assets.texture("year_sphere_shelf_shadow"), 0)->setAlpha(0.6);
    const auto board = _assets.texture("game_sewer_year_sphere_shelf");
    // The board ends at the layer's y = 0, where its shadow begins.
    addAcrossScreen(*_shelf, board, -board.height());
    _shelf->setTouchable(false);
}

void GameSewer::createSlots() {
    QMLogger::log(this, "CREATE ZERE VUZUVUD");
    _slots = addShelfSlots(*_shelf, _assets, {}, -30);
    for (const auto& slot : _slots) {
        slot->setVisible(true);
    }
}

void GameSewer::createDetail() {
    const auto data = QMEpisode::inst().episodeData();
    _detail = _shelf->add<MyPrizesShowDetail>(_assets, data.episodeNumber(), data.seasonNumber());
}

void GameSewer::assemble() {
    _shelf->flatten();
    // Added from back to front.
    for (const auto& layer : {_wall, _soil, _shelf}) {
        addChild(layer);
    }
    // A losing film that fails at once can bring the scene in before it is built.
    if (isVisible()) {
        fillShelf();
    }
}

void GameSewer::fillShelf() {
    const auto spheres = QMEpisode::inst().getRecievedYearSpheres();
    for (std::size_t index = 0; index < std::min(spheres.size(), _slots.size()); ++index) {
        // show and assemble can both fill the same slots, so a slot is closed before it takes its
        // id and opens again.
        _slots[index]->close();
        _slots[index]->setID(spheres[index]);
        _slots[index]->open(false);
    }
    // The detail gets the full count, even if there are more spheres than slots. The pivot is
    // aligned afterwards, to centre the detail as it now reads.
    _detail->setWon(static_cast<int>(spheres.size()));
    _detail->alignPivot();
    _detail->setPosition(QMScreenRes::SCREEN_CENTER_X(), 0);
}

void GameSewer::show(GameState /*state*/) {
    if (_detail) {
        fillShelf();
    }
    activeComponents().add(*this);
    setVisible(true);
    rise(*_wall, QMScreenRes::SCREEN_HEIGHT());
    rise(*_soil, soilY());
    rise(*_shelf, shelfY());
}

void GameSewer::hide() {
    // The wall hangs upwards from its bottom edge, so it has to travel its own height further to
    // clear the screen.
    sink(*_wall, QMScreenRes::SCREEN_HEIGHT() + _wall->height());
    sink(*_soil, soilY());
    sink(*_shelf, shelfY());
}

}  // namespace qm
