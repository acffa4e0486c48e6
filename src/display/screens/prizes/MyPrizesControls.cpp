/*
 * Turns taps on pictures into "triggered" events and moves the season sign in and out. The season
 * button passes a tap straight on, while the menu button follows the touch itself so that its
 * highlight can show the press as well as the active state.
 */
#include "display/screens/prizes/MyPrizesControls.h"

#include <fmt/core.h>

#include "display/components/Pictures.h"
#include "display/screens/prizes/PrizePlaces.h"

namespace qm {

Texture seasonTitle(const AssetStore& assets, int season) {
    return assets.texture(fmt::format("my_prizes_title_season_{}", season));
}

MyPrizesSeasonButton::MyPrizesSeasonButton(Texture title, Texture background, double scaleX, double scaleY) {
    const auto board = addCentered(*this, std::move(background));
    // Only the background is scaled, so the title still reads the right way round on a mirrored
    // button.
    board->setScaleX(scaleX);
    board->setScaleY(scaleY);
    _title = addCentered(*this, std::move(title));
    setPointer(Pointer::hand);
    onTap(*this, [this] { dispatch(Event::TRIGGERED); });
}

// The highlight is added in the initialiser list, ahead of the label, and so lies behind it.
MyPrizesMenuButton::MyPrizesMenuButton(Texture label, Texture highlight, bool mirror)
    : _highlight(addCentered(*this, std::move(highlight))) {
    _highlight->setScaleX(mirror ? -1 : 1);
    _highlight->setVisible(false);
    addCentered(*this, std::move(label), {0, 10});
    setPointer(Pointer::hand);
    onTouch(*this, [this](const Touch& touch) { onTouched(touch); });
}

void MyPrizesMenuButton::setActive(bool active) {
    _active = active;
    _highlight->setVisible(active);
}

void MyPrizesMenuButton::onTouched(const Touch& touch) {
    // The active tab stays pressed however far the finger strays, so it never loses its highlight.
    if (!_enabled || (_active && touch.phase == TouchPhase::moved)) {
        return;
    }
    const TapRule::Outcome outcome = _tap.update(touch, *this);
    if (outcome != TapRule::Outcome::nothing) {
        // The highlight is settled before the event goes out, so an owner that calls setActive in
        // reply has the last word.
        _highlight->setVisible(_tap.isPressed());
    }
    if (outcome == TapRule::Outcome::tapped) {
        dispatch(Event::TRIGGERED);
    }
}

MyPrizesSeasonPanel::MyPrizesSeasonPanel(Ref<AssetStore> assets) : _assets(std::move(assets)) {
    addCentered(*this, _assets->texture("my_prizes_season_sign"));
    _title = addCentered(*this, seasonTitle(*_assets, 1), {0, -2});
    flatten();
}

void MyPrizesSeasonPanel::show(double y, int season, Seconds delay) {
    if (isSeason(season)) {
        _title->setTexture(seasonTitle(*_assets, season));
        // The new title may differ in size, so its pivot is set again to keep it centred.
        _title->alignPivot();
    }
    tween().y(y).over(0.2s).delay(delay).ease(Ease::backOut);
}

void MyPrizesSeasonPanel::hide(double y) {
    // A show that is still waiting out its delay would otherwise bring the sign back.
    stopTweens();
    tween().y(y).over(0.2s).ease(Ease::backIn);
}

}  // namespace qm
