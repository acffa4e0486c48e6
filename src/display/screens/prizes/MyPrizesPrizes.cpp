/*
 * Loads one season's pictures, builds its prizes above their places and moves them in and out.
 * When loading is done, a short wait in frames leads to create, which announces completion; show
 * is then what brings the prizes into view. Two timers share the work, one for the pending build
 * and one for the pending release, and load, show and hide cancel whichever no longer applies.
 */
#include "display/screens/prizes/MyPrizesPrizes.h"

#include "core/QMGlobals.h"
#include "core/QMLogger.h"
#include "core/QMScreenManager.h"
#include "display/popups/PopupMyPrizesPrize.h"

namespace qm {
namespace {

constexpr double OUT_OF_VIEW = -600;
constexpr Seconds STAGGER = 0.005s;

}  // namespace

MyPrizesPrizes::MyPrizesPrizes(int season) : _season(season) {
    setVisible(false);
}

void MyPrizesPrizes::dispose() {
    freeAssets();
    Sprite::dispose();
}

void MyPrizesPrizes::load() {
    // A store left from before means a load, a built set or a pending release, so all of it is
    // cleared before the new load; otherwise the prizes would be added twice.
    if (_assets) {
        unload();
    }
    QMLogger::log(this, "GET ASSETS:", QMGlobals::SCALE_FACTOR());
    _assets = make<AssetStore>(QMGlobals::SCALE_FACTOR());
    _assets->enqueue(QMGlobals::GLOBAL_DIR() / QMGlobals::textureFolder(fmt::format("prizesS{}", _season)));
    _assets->load(*this, [this](double progress) { onProgress(progress); });
}

void MyPrizesPrizes::show(Seconds delay) {
    _build.cancel();
    _release.cancel();
    setVisible(true);
    movePrizes(0, delay, Ease::backOutBy(1));
}

void MyPrizesPrizes::hide(bool release) {
    movePrizes(OUT_OF_VIEW, 0s, Ease::backInBy(1));
    if (release) {
        // Cleared now and not in unload, so that a season reopened while its prizes are leaving is
        // loaded again.
        _created = false;
        _build.cancel();
        // The wait outlasts the slowest prize: with 40 prizes the last one is out after 0.495
        // seconds, and the release comes at 1.2.
        _release = after(1s + STAGGER * _prizes.size(), [this] { unload(); });
    }
}

void MyPrizesPrizes::onProgress(double progress) {
    QMLogger::log(this, "LOAD PROGRESS:", progress);
    // A load that ends while a release is pending builds nothing, as the unload would remove it
    // again.
    if (progress == 1 && !_release.isActive()) {
        _build = afterFrames(10, [this] { create(); });
    }
}

void MyPrizesPrizes::create() {
    QMLogger::log(this, "CREATE");
    for (const PrizePlace& place : prizePlaces(_season)) {
        createPrize(place);
    }
    _created = true;
    QMLogger::log(this, "CREATED");
    dispatch(Event::COMPLETE);
}

void MyPrizesPrizes::createPrize(const PrizePlace& place) {
    const PrizeID id = place.prize;
    const Texture picture = _assets->findTexture(id.pictureName());
    const Texture overlay = _assets->findTexture(id.overlayName());
    // A prize that lacks either picture is skipped and logged, and the rest are still built.
    if (!picture || !overlay) {
        QMLogger::log(this, "PRIZE LEFT OUT, NO PICTURE:", picture ? id.overlayName() : id.pictureName());
        return;
    }
    const auto prize = add<MyPrizesPrize>(id, _winnings.hasPrize(id.id), picture, overlay);
    prize->setPosition(place.x, place.y + OUT_OF_VIEW);
    prize->scaleToWidth(place.width / 2);
    prize->activate();
    listen(*prize, Event::TRIGGERED, [this, id] { onPrizeTriggered(id); });
    // The resting height is stored because the prize's own y is now 600 above it and changes with
    // each move.
    _prizes.push_back({prize, place.y});
}

void MyPrizesPrizes::movePrizes(double offset, Seconds delay, const Easing& easing) {
    for (const auto& [prize, restY] : _prizes) {
        // A hide may come while the prizes are still arriving, so the earlier move is ended first.
        prize->stopTweens();
        tween(prize).y(restY + offset).over(0.3s).delay(delay).ease(easing);
        delay += STAGGER;
    }
}

void MyPrizesPrizes::onPrizeTriggered(PrizeID prize) {
    QMLogger::log(this, "PRIZE:", prize.id, prize.season, prize.episode);
    QMScreenManager::inst().showPopup<PopupMyPrizesPrize>({}, prize, _winnings.hasPrize(prize.id), *_assets);
}

void MyPrizesPrizes::unload() {
    QMLogger::log(this, "UNLOAD");
    _created = false;
    _build.cancel();
    _release.cancel();
    setVisible(false);
    // The prizes go before the store whose textures they show.
    disposeChildren();
    freeAssets();
}

void MyPrizesPrizes::freeAssets() {
    _prizes.clear();
    if (const auto assets = std::exchange(_assets, nullptr)) {
        assets->dispose();
    }
}

}  // namespace qm
