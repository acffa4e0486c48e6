/*
 * Keeps two pictures of which exactly one is visible, so the visibility of `_on` doubles as the
 * stored state.
 */
#include "display/components/ToggleButton.h"

namespace qm {

ToggleButton::ToggleButton(Texture on, Texture off) : _on(add<Image>(std::move(on))), _off(add<Image>(std::move(off))) {
    setActive(false);
    setPointer(Pointer::hand);
    onTap(*this, [this] { dispatch(Event::TRIGGERED); });
}

void ToggleButton::setActive(bool active) {
    _on->setVisible(active);
    _off->setVisible(!active);
}

}  // namespace qm
