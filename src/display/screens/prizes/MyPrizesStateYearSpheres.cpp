/*
 * Stacks one shelf for each episode of a season in a container that slides up together with a
 * strip of soil and can then be dragged. `show` rebuilds the container only when the season
 * changes, and touch is switched on only once the container has arrived. From then on `onTouched`
 * moves the container by the offset stored when the finger went down, and `release` turns the
 * tracked velocity into a throw between the two limits. `hide` ends any drag and sends both layers
 * below the screen.
 */
#include "display/screens/prizes/MyPrizesStateYearSpheres.h"

#include "core/QMGlobals.h"
#include "core/QMScreenRes.h"
#include "data/Fields.h"
#include "display/components/MyPrizesShowDetail.h"
#include "display/components/Pictures.h"
#include "sound/QMSound.h"

namespace qm {
namespace {

constexpr int HOLE_COUNT = 7;
constexpr double SHELF_SPACING = 220;
constexpr double TOP_LIMIT = 0;
constexpr Seconds MOVE_TIME = 0.4s;

/// How much of the finger's movement the shelves follow beyond either limit.
constexpr double OVERDRAG = 0.25;

// Centres are 144 apart: index 0 lies at 82, index 6 at 82 + 864 = 946.
double holeX(int index) {
    return 82 + 144.0 * index;
}

// Text that yields no integer counts as 0.
int number(pugi::xml_node element, const char* attribute) {
    return fields::integer(element.attribute(attribute).value()).value_or(0);
}

Ref<Sprite> makeSoil(const AssetStore& assets) {
    constexpr int TILES = 3;
    auto soil = make<Sprite>();
    const auto surface = soil->add<Image>(assets.texture("my_prizes_soil"));
    surface->setWidth(QMScreenRes::SCREEN_WIDTH());

    const auto earth = soil->add<TiledImage>(assets.texture("my_prizes_soil_pattern"));
    earth->setSize(TILES * earth->width(), TILES * earth->height());
    earth->setSmoothing(Smoothing::none);
    earth->setY(surface->height());
    soil->flatten();
    return soil;
}

}  // namespace

MyPrizesYearSphereShelf::MyPrizesYearSphereShelf(const AssetStore& assets, pugi::xml_node episode,
                                                 const Winnings& winnings) {
    const auto floor = add<Image>(assets.texture("my_prizes_floor"));
    floor->alignPivot(HAlign::left, VAlign::bottom);
    floor->setWidth(QMScreenRes::SCREEN_WIDTH());
    for (int index = 0; index < HOLE_COUNT; ++index) {
        addCentered(*this, assets.texture("my_prizes_year_sphere_hole"), {holeX(index), -72});
    }

    const int won = winnings.yearSpheres(number(episode, "id"));
    const Texture sphere = assets.texture("my_prizes_year_sphere");
    // The count won is not capped at the seven holes; drawing stops at the first sphere whose left
    // edge reaches the screen's right edge. With a sphere 100 wide, index 7 has its centre at 1090
    // and its left edge at 1040, so it is drawn only on a screen wider than 1040.
    for (int index = 0; index < won && holeX(index) - sphere.width() / 2 < QMScreenRes::SCREEN_WIDTH(); ++index) {
        addCentered(*this, sphere, {holeX(index), -50 - sphere.height() / 2});
    }

    const auto label = add<MyPrizesShowDetail>(assets, number(episode, "episode"), number(episode, "season"));
    label->setWon(won);
    label->alignPivot();
    label->setPosition(QMScreenRes::SCREEN_CENTER_X(), -30);
    setTouchable(false);
    flatten();
}

// The soil is built from the member `_assets`, as the parameter has been moved from by then. This
// depends on `_assets` being declared before `_soil`.
MyPrizesStateYearSpheres::MyPrizesStateYearSpheres(Ref<AssetStore> assets)
    : _assets(std::move(assets)), _soil(makeSoil(*_assets)), _container(make<Sprite>()) {
    // Fully transparent and as large as the screen, this image is what receives the finger. The
    // soil and the container lie over it and are made untouchable so that they don't take the
    // touches.
    const auto surface = add<Image>(_assets->texture("my_prizes_episode_detail_bg"));
    surface->setSize(QMScreenRes::SCREEN_WIDTH(), QMScreenRes::SCREEN_HEIGHT());
    surface->setAlpha(0);
    onTouch(*surface, [this](const Touch& touch) { onTouched(touch); });

    _soil->setY(QMScreenRes::SCREEN_HEIGHT() + 200);
    _soil->setTouchable(false);
    addChild(_soil);
    _container->setTouchable(false);
    _container->flatten();
    addChild(_container);
    setVisible(false);
    setTouchable(false);
}

void MyPrizesStateYearSpheres::show(int season, Seconds delay) {
    if (_open && season == _season) {
        return;
    }
    _open = true;
    _container->stopTweens();
    _soil->stopTweens();
    // For the season already built, the container keeps its shelves and enters from wherever the
    // last move left it.
    if (season != _season) {
        buildShelves(season);
    }
    setVisible(true);
    const Easing easing = Ease::backOutBy(1);
    tween(_container).y(TOP_LIMIT).over(MOVE_TIME).delay(delay + 0.05s).ease(easing).then([this] { startScrolling(); });
    tween(_soil).y(QMScreenRes::SCREEN_HEIGHT() * 0.25).over(MOVE_TIME).delay(delay).ease(easing);
    QMSound::inst().playSFX(QMSound::SFX_MY_PRIZES_YEAR_SPHERES);
}

void MyPrizesStateYearSpheres::hide() {
    _open = false;
    _fingerOffset.reset();
    _velocity.stop();
    setTouchable(false);

    // An entry that has not begun yet would otherwise bring the view back.
    _container->stopTweens();
    _soil->stopTweens();
    const double below = QMScreenRes::SCREEN_HEIGHT();
    const Easing easing = Ease::backInBy(1);
    tween(_container).y(below).over(MOVE_TIME).ease(easing);
    // The soil starts 0.05 s after the container and takes as long, so it finishes last and the
    // view vanishes only when both are down.
    tween(_soil).y(below).over(MOVE_TIME).delay(0.05s).ease(easing).then([this] { setVisible(false); });
}

void MyPrizesStateYearSpheres::buildShelves(int season) {
    _season = season;
    _container->disposeChildren();
    const Winnings winnings = Winnings::read();
    double floorLine = QMScreenRes::SCREEN_CENTER_Y() + 150;
    for (const pugi::xml_node episode : QMGlobals::CONFIG_XML().child("episodes").children("episode")) {
        if (number(episode, "season") == season) {
            _container->add<MyPrizesYearSphereShelf>(*_assets, episode, winnings)->setY(floorLine);
            floorLine += SHELF_SPACING;
        }
    }
    // A container 1500 high may scroll up to -1400. One 80 high would give 20, which is cut to 0,
    // so it can't scroll. The limit must never exceed `TOP_LIMIT`, because `std::clamp` in
    // `dragTo` requires its bounds in order.
    _bottomLimit = std::min(100 - _container->height(), TOP_LIMIT);
    _container->setY(QMScreenRes::SCREEN_HEIGHT());
}

void MyPrizesStateYearSpheres::startScrolling() {
    setTouchable(true);
    _velocity.track([this] { return _container->y(); });
}

// A touch at 500 on a container at -200 stores the offset 700; moving to 450 then asks for -250.
// Stopping the tweens first keeps a running throw from pulling against the finger. Moves and ends
// without a stored offset are ignored, as after `hide`.
void MyPrizesStateYearSpheres::onTouched(const Touch& touch) {
    if (touch.phase == TouchPhase::began) {
        _container->stopTweens();
        _fingerOffset = touch.position.y - _container->y();
    } else if (_fingerOffset && touch.phase == TouchPhase::moved) {
        dragTo(touch.position.y - *_fingerOffset);
    } else if (_fingerOffset && touch.phase == TouchPhase::ended) {
        release();
    }
}

void MyPrizesStateYearSpheres::dragTo(double wantedY) {
    const double withinLimits = std::clamp(wantedY, _bottomLimit, TOP_LIMIT);
    // With limits of -400 and 0, a wanted 80 gives 20 and a wanted -500 gives -425; between the
    // limits the container follows the finger exactly.
    _container->setY(withinLimits + (wantedY - withinLimits) * OVERDRAG);
}

void MyPrizesStateYearSpheres::release() {
    _fingerOffset.reset();
    tween(_container)
        .throwY({.velocity = _velocity.velocity(),
                 .resistance = 1000,
                 .min = _bottomLimit,
                 .max = TOP_LIMIT,
                 .minDuration = 0.3s,
                 .maxDuration = 10s,
                 .overshootTolerance = 0.25s});
}

}  // namespace qm
