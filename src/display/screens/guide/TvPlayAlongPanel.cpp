/*
 * Moves a panel's parts sideways: in from beyond the right edge to the centre, out past the left
 * edge, or straight to a given place.
 */
#include "display/screens/guide/TvPlayAlongPanel.h"

#include "core/QMScreenRes.h"

namespace qm {
namespace {

constexpr Seconds SLIDE_TIME = 0.5s;

}  // namespace

void TvPlayAlongPanel::waitOffRight(DisplayObject& part, double clearance) {
    placeAt(part, QMScreenRes::SCREEN_WIDTH() + clearance);
}

void TvPlayAlongPanel::slideIn(DisplayObject& part, double clearance) {
    // This also stops a slide out that is still running, so the part starts over from the right.
    waitOffRight(part, clearance);
    tween(part).x(QMScreenRes::SCREEN_CENTER_X()).over(SLIDE_TIME).ease(Ease::cubicInOut);
}

void TvPlayAlongPanel::slideOut(DisplayObject& part, double clearance) {
    tween(part).x(-clearance).over(SLIDE_TIME).ease(Ease::cubicInOut);
}

void TvPlayAlongPanel::placeAt(DisplayObject& part, double x) {
    part.stopTweens();
    part.setX(x);
}

}  // namespace qm
