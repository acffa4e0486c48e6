/*
 * Stages a season's prizes among pieces of scenery that drop in from one screen height above and
 * leave the same way. After show, the entry waits for the delay to pass and for the set to be
 * built; the end of either wait calls tweenIn, which acts once both conditions hold. The open
 * season blocks a repeated show, and hide clears it and cancels both waits. The pieces' list keeps
 * each resting height and entry delay, so that both directions work from the same values.
 */
#include "display/screens/prizes/MyPrizesStatePrizes.h"

#include "core/QMLogger.h"
#include "core/QMScreenRes.h"
#include "display/components/Pictures.h"
#include "sound/QMSound.h"

namespace qm {
namespace {

constexpr Seconds MOVE_TIME = 0.4s;

/// The pieces leave in the reverse of the order in which they come.
constexpr Seconds LAST_ENTRY_DELAY = 0.2s;

Ref<Image> makePicture(Texture texture, VAlign anchor) {
    auto picture = make<Image>(std::move(texture));
    picture->alignPivot(HAlign::center, anchor);
    return picture;
}

/// The treasure machine, whose origin is the top left corner of its boiler.
Ref<Sprite> makeSmallPipes(const AssetStore& assets) {
    static constexpr std::pair<std::string_view, Point> PIPES[] = {
        {"my_prizes_small_pipes_top_left", {26, -280}},  {"my_prizes_small_pipes_double_pipes", {16, -140}},
        {"my_prizes_small_pipes_top_right", {80, -226}}, {"my_prizes_small_pipes_corner", {10, -204}},
        {"my_prizes_small_pipes_center", {0, 0}},        {"my_prizes_small_pipes_btm", {-80, 76}},
    };
    auto pipes = make<Sprite>();
    for (const auto& [name, place] : PIPES) {
        addUnsmoothed(*pipes, assets.texture(name), place);
    }
    pipes->flatten();
    return pipes;
}

Ref<Image> makeCrossingPipe(const AssetStore& assets) {
    // Longer than the screen is wide, so that neither end shows although it is off centre and tilted.
    constexpr double LENGTH = 1140;
    auto pipe = makePicture(assets.texture("my_prizes_crossing_pipe"), VAlign::center);
    pipe->setWidth(LENGTH);
    pipe->setRotation(degrees(3));
    return pipe;
}

Ref<Sprite> makeBridge(const AssetStore& assets) {
    const double width = QMScreenRes::SCREEN_WIDTH();
    auto bridge = make<Sprite>();
    const auto lighting = addUnsmoothed(*bridge, assets.texture("my_prizes_studio_lighting"));
    lighting->setWidth(width);
    lighting->setAlpha(0.8);

    double y = 0;
    for (const std::string_view name : {"my_prizes_bridge_top", "my_prizes_bridge_btm"}) {
        const Texture half = assets.texture(name);
        addUnsmoothed(*bridge, half, {0, y});
        // The flipped half reaches back from the right edge: on a screen 640 wide, a half of 320
        // covers 320 to 640 and completes the bridge.
        addUnsmoothed(*bridge, half, {width, y})->setScaleX(-1);
        y += half.height();
    }
    // With its pivot in the middle of the width, the bridge can be placed from the screen's centre
    // like the other pieces.
    bridge->setPivot(width / 2, 0);
    bridge->flatten();
    return bridge;
}

}  // namespace

MyPrizesStatePrizes::MyPrizesStatePrizes(const AssetStore& assets) {
    // Pieces and sets are drawn in the order they are added, so the floor lies behind the prizes,
    // and the pipes and the bridge lie in front.
    addPiece(makePicture(assets.texture("my_prizes_floor"), VAlign::center), {0, 180}, 0s);
    for (int season = 1; season <= SEASON_COUNT; ++season) {
        _sets.push_back(add<MyPrizesPrizes>(season));
        _sets.back()->setPosition(QMScreenRes::SCREEN_CENTER_X(), QMScreenRes::SCREEN_CENTER_Y());
    }
    addPiece(makeSmallPipes(assets), {20, 70}, 0s);
    addPiece(makePicture(assets.texture("my_prizes_huge_pipe"), VAlign::top), {-70, -294}, 0.1s);
    addPiece(makeCrossingPipe(assets), {40, -204}, 0.05s);
    addPiece(makePicture(assets.texture("my_prizes_pipe"), VAlign::top), {-120, -394}, 0.15s);
    addPiece(makeBridge(assets), {0, -384}, LAST_ENTRY_DELAY);
    setVisible(false);
}

void MyPrizesStatePrizes::show(int season, Seconds delay) {
    if (!isSeason(season) || _openSeason == season) {
        return;
    }
    for (const Piece& piece : _pieces) {
        // The pieces may still be leaving after a hide, and a running tween would carry them off
        // the starting place set next.
        piece.object->stopTweens();
        piece.object->setY(piece.restY - QMScreenRes::SCREEN_HEIGHT());
    }
    _openSeason = season;
    // Seasons count from 1 and the sets from 0, so season 1 is at index 0; the check above keeps
    // this in range.
    _currentSet = _sets[season - 1];
    // A set that is already built skips the load, and the entry then depends on the delay alone.
    if (!_currentSet->created()) {
        _setComplete = listenOnce(*_currentSet, Event::COMPLETE, [this] { onSetComplete(); });
        _currentSet->load();
    }
    // tweenIn relies on this handle no longer being active when the timer calls it.
    _entryDelay = after(delay, [this] { tweenIn(); });
}

void MyPrizesStatePrizes::hide(bool release) {
    _openSeason.reset();
    _entryDelay.cancel();
    // Without this, a set that finishes loading after the hide would still bring the scenery in.
    _setComplete.cancel();
    // A prize on its way out must not open its card over whatever comes next.
    setTouchable(false);
    if (_currentSet) {
        _currentSet->hide(release);
    }
    for (const auto& [object, restY, entryDelay] : _pieces) {
        object->stopTweens();
        Tween& move = tween(object).y(restY - QMScreenRes::SCREEN_HEIGHT()).over(MOVE_TIME);
        // The delays are mirrored: the bridge, which came last at 0.2, leaves at once, a piece
        // that came at 0.15 leaves at 0.05, and the floor, which came at 0, leaves at 0.2.
        move.delay(LAST_ENTRY_DELAY - entryDelay).ease(Ease::backInBy(1));
        // The first piece is the floor, which has the longest exit delay. Its move ends after 0.6
        // seconds, when the other pieces are out as well, so hiding everything then cuts none of
        // them short.
        if (object == _pieces.front().object) {
            move.then([this] { setVisible(false); });
        }
    }
}

void MyPrizesStatePrizes::addPiece(const Ref<DisplayObject>& object, Point offset, Seconds entryDelay) {
    object->setPosition(QMScreenRes::SCREEN_CENTER_X() + offset.x, QMScreenRes::SCREEN_CENTER_Y() + offset.y);
    object->setTouchable(false);
    addChild(object);
    // The height is read after the piece is placed, so it is the resting one, before show lifts
    // the piece out of view.
    _pieces.push_back({object, object->y(), entryDelay});
}

void MyPrizesStatePrizes::onSetComplete() {
    QMLogger::log(this, "CREATED");
    tweenIn();
}

void MyPrizesStatePrizes::tweenIn() {
    const bool delayPassed = !_entryDelay.isActive();
    QMLogger::log(this, "TWEEN IN - DELAY COMPLETE:", delayPassed, "CREATED:", _currentSet->created());
    // If the delay ends first, this call returns and the set's completion calls again; if the set
    // is ready first, the timer makes the second call.
    if (!delayPassed || !_currentSet->created()) {
        return;
    }
    _currentSet->show(0s);
    setVisible(true);
    // Undoes the block that hide put on touches, so that the prizes can be tapped again.
    setTouchable(true);
    for (const auto& [object, restY, entryDelay] : _pieces) {
        tween(object).y(restY).over(MOVE_TIME).delay(entryDelay).ease(Ease::backOutBy(1));
    }
    QMSound::inst().playSFX(QMSound::SFX_MY_PRIZES_TV_PRIZES);
}

}  // namespace qm
