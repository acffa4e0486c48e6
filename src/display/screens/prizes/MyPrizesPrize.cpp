/*
 * Lays a prize's overlay over its picture, shows one of the two depending on whether the prize is
 * won, and reports taps once activated.
 */
#include "display/screens/prizes/MyPrizesPrize.h"

#include "display/components/Pictures.h"

namespace qm {

MyPrizesPrize::MyPrizesPrize(PrizeID prize, bool hasPrize, Texture picture, Texture overlay)
    : _prize(prize),
      _hasPrize(hasPrize),
      _picture(addCentered(*this, std::move(picture))),
      _overlay(addCentered(*this, std::move(overlay))) {
    _picture->setVisible(hasPrize);
    _overlay->setVisible(!hasPrize);
}

void MyPrizesPrize::activate() {
    setPointer(Pointer::hand);
    _taps = onTap(*this, [this] { dispatch(Event::TRIGGERED); });
}

void MyPrizesPrize::show() {
    _picture->setVisible(true);
    _overlay->setVisible(true);
}

}  // namespace qm
