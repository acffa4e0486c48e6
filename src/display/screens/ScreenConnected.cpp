/*
 * Slides a picture in from the lower left and an alert down from the top, and takes both back out
 * the same way. The constructor already switches the interface and the background, before anything
 * is loaded. `init` makes the parts at their hiding places, and `addChildren` then puts them on
 * the screen.
 */
#include "display/screens/ScreenConnected.h"

#include "core/QMGlobals.h"
#include "core/QMLogger.h"
#include "core/QMScreenManager.h"
#include "core/QMScreenRes.h"
#include "display/components/SyncAlert.h"
#include "display/screens/ScreenBackground.h"
#include "display/ui/QMUI.h"

namespace qm {
namespace {

constexpr double ALERT_HIDING_Y = -200;
constexpr Seconds MOVE_TIME = 0.25s;

}  // namespace

ScreenConnected::ScreenConnected() : CoreScreen(CLASS_ID) {
    QMUI::inst().setState(QMUI::STATE_CONNECTED);
    QMScreenManager::bg().setState(ScreenBackground::STATE_GAME);
}

void ScreenConnected::getAssets() {
    QMLogger::log(this, "GET ASSETS:", QMGlobals::SCALE_FACTOR());
    CoreScreen::getAssets();
}

void ScreenConnected::init() {
    QMLogger::log(this, "INIT");
    _scuttler = makeImage("connected_scuttler");
    _scuttler->alignPivot(HAlign::left, VAlign::bottom);
    _scuttler->setPosition(scuttlerHidingPlace().x, scuttlerHidingPlace().y);

    _alert = make<SyncAlert>();
    _alert->connected();
    _alert->alignPivot();
    _alert->setPosition(QMScreenRes::SCREEN_CENTER_X(), ALERT_HIDING_Y);
    initalised();
}

void ScreenConnected::addChildren() {
    QMLogger::log(this, "ADD CHILDREN");
    addChild(_scuttler);
    // Added last, so the alert lies over the scuttler.
    addChild(_alert);
}

void ScreenConnected::show() {
    QMLogger::log(this, "SHOW");
    QMUI::inst().show();
    // The pivot is the lower left corner, so the lowest 40 of the picture rest below the screen's
    // edge.
    tween(_scuttler).x(0).y(QMScreenRes::SCREEN_HEIGHT() + 40).over(MOVE_TIME).ease(Ease::backOut);
    tween(_alert).y(QMScreenRes::SCREEN_HEIGHT() / 4).over(MOVE_TIME).ease(Ease::backOut);
}

Seconds ScreenConnected::hide() {
    QMLogger::log(this, "HIDE");
    tween(_scuttler).x(scuttlerHidingPlace().x).y(scuttlerHidingPlace().y).over(MOVE_TIME).ease(Ease::backIn);
    tween(_alert).y(ALERT_HIDING_Y).over(MOVE_TIME).ease(Ease::backIn);
    // Longer than the 0.25s moves, which are over before this time is up.
    return 1s;
}

void ScreenConnected::destroy() {
    QMLogger::log(this, "DESTROY");
}

Point ScreenConnected::scuttlerHidingPlace() const {
    // Needs `_scuttler` to exist, as its width sets the distance: 300 wide on a screen 640 high
    // gives (-350, 740).
    return {-50 - _scuttler->width(), QMScreenRes::SCREEN_HEIGHT() + 100};
}

}  // namespace qm
