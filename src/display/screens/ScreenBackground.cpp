/*
 * Draws the stage behind the other screens and moves it from look to look. `init` stacks the parts
 * from back to front, and `setState` picks a look by calling the step methods. These start tweens
 * and return at once, so the steps of one state run side by side and are staggered by their delays
 * alone. The tweens work on parts that `init` creates, so the screen has to be built before a
 * state is set.
 */
#include "display/screens/ScreenBackground.h"

#include "core/QMLogger.h"
#include "core/QMScreenRes.h"

namespace qm {
namespace {

struct Casting {
    std::string_view texture;
    /// From the middle of the line that the characters stand on.
    Point home;
    Smoothing smoothing;
    // Counts in full for the tint and by half for sinking and rising, so 0.4s makes a move start
    // 0.2s late.
    Seconds lightsDelay;
};

/// From the back to the front.
constexpr Casting CAST[] = {
    {"background_character_georgian", {-235, -34}, Smoothing::none, 0.3s},
    {"background_character_lady", {250, 10}, Smoothing::none, 0.3s},
    {"background_character_www1guy", {364, 6}, Smoothing::none, 0.4s},
    {"background_character_pirate", {-345, 1}, Smoothing::none, 0.2s},
    {"background_character_victorian", {222, 2}, Smoothing::none, 0.2s},
    {"background_character_tudor", {118, 18}, Smoothing::bilinear, 0.1s},
    {"background_character_viking", {-172, 4}, Smoothing::none, 0.1s},
    {"background_character_mummy", {4, 20}, Smoothing::bilinear, 0s},
};

constexpr int LEFT_END = 0;
// The logo is pivoted at its centre, so up to a height of 400 it is wholly above the screen here.
constexpr double LOGO_HIDDEN_Y = -200;
constexpr double GENTLE_OVERSHOOT = 0.5;

}  // namespace

ScreenBackground::ScreenBackground() : CoreScreen("background") {
    setTouchable(false);
}

void ScreenBackground::init() {
    createPanoramas();

    // The overlay lies over the panoramas but under the logo and the characters, so it dims the
    // scenery alone. `_lighting` is added after them and shades them too.
    _overlay = addFullScreenShade("background_overlay", 0.8);
    _overlay->setSmoothing(Smoothing::none);

    _logo = add<Image>(texture("background_qm_logo"));
    _logo->alignPivot();
    _logo->setPosition(QMScreenRes::SCREEN_CENTER_X(), LOGO_HIDDEN_Y);

    createCharacters();
    _lighting = addFullScreenShade("background_lighting", 0.9);

    const auto shadow = add<Image>(texture("background_btm_shadow"));
    shadow->setBlendMode(BlendMode::multiply);
    shadow->setAlpha(0.9);
    // Anchored at its lower left corner and stretched 40 beyond either side of the screen, so its
    // ends stay out of view.
    shadow->alignPivot(HAlign::left, VAlign::bottom);
    shadow->setPosition(-40, QMScreenRes::SCREEN_HEIGHT());
    shadow->setWidth(QMScreenRes::SCREEN_WIDTH() + 80);

    initalised();
}

void ScreenBackground::createPanoramas() {
    const Texture left = texture("background_left");
    const Texture right = texture("background_right");
    // A blurred half has no detail to lose, so its picture is smaller than the sharp one that it covers.
    const auto addHalf = [](Sprite& panorama, const Texture& picture, const Texture& sharp) {
        auto half = panorama.add<Image>(picture);
        half->setSize(sharp.width(), sharp.height());
        half->setSmoothing(Smoothing::none);
        return half;
    };
    const auto addPanorama = [&](const Texture& leftPicture, const Texture& rightPicture, double overlap) {
        auto panorama = add<Sprite>();
        addHalf(*panorama, leftPicture, left);
        // An overlap of 1 starts the right half one unit inside the left one, which leaves no gap
        // at the seam.
        addHalf(*panorama, rightPicture, right)->setX(left.width() - overlap);
        panorama->flatten();
        panorama->setX(_rightEnd);
        return panorama;
    };
    // Set before the panoramas are made, because `addPanorama` starts them at this x. It shows the
    // right half with about half of its surplus width cut off on either side: with halves 1000
    // wide and a screen of 800 it is -(1000 + 100) + 5 = -1095. The cast drops any fraction.
    _rightEnd = static_cast<int>(-(left.width() + (right.width() - QMScreenRes::SCREEN_WIDTH()) * 0.5) + 5);

    _panorama = addPanorama(left, right, 1);
    // The sharp panorama is the bottom layer of this screen and is drawn without blending; the
    // blurred one above it needs blending to fade.
    _panorama->setBlendMode(BlendMode::none);
    _blurred = addPanorama(texture("background_left_blured"), texture("background_right_blured"), 0);
    _blurred->setAlpha(0);
    _blurred->setVisible(false);
}

void ScreenBackground::createCharacters() {
    for (const Casting& casting : CAST) {
        const auto picture = add<Image>(texture(casting.texture));
        picture->alignPivot(HAlign::center, VAlign::bottom);
        picture->setPosition(QMScreenRes::SCREEN_CENTER_X() + casting.home.x,
                             QMScreenRes::SCREEN_HEIGHT() - 50 + casting.home.y);
        picture->setSmoothing(casting.smoothing);
        // They start as black silhouettes and stay so until `lightsUp` is called with `characters`
        // on.
        picture->setColor(BLACK);
        // The resting y is kept apart because the picture's own y changes as it sinks and rises.
        // On a screen 640 high, an offset of 20 gives 640 - 50 + 20 = 610.
        _characters.push_back({picture, picture->y(), casting.lightsDelay});
    }
}

Ref<Image> ScreenBackground::addFullScreenShade(std::string_view name, double alpha) {
    auto shade = add<Image>(texture(name));
    shade->setSize(QMScreenRes::SCREEN_WIDTH(), QMScreenRes::SCREEN_HEIGHT());
    shade->setBlendMode(BlendMode::multiply);
    shade->setAlpha(alpha);
    return shade;
}

void ScreenBackground::setState(std::string_view state, std::string_view /*id*/) {
    // Naming the current state again does nothing, so its tweens are not started a second time.
    if (state == _state) {
        return;
    }
    _state = state;
    QMLogger::log(this, "STATE:", state);

    if (state == STATE_LOADING) {
        // Leaving the characters out keeps their present tint; it does not darken them.
        lightsUp({.characters = false});
    } else if (state == STATE_HOME) {
        lightsUp({});
        showLogo(1s);
        showCharacters();
        focus();
    } else if (state == STATE_HOW_TO_PLAY || state == STATE_TV_PLAY_ALONG) {
        lightsDown();
        hideLogo(1s);
    } else if (state == STATE_GAME) {
        // Of the states, just the two game ones pan; the other looks keep the panorama where the
        // last pan left it.
        moveBackground(_rightEnd);
        hideCharacters();
        lightsUp({.characters = false});
        blur();
    } else if (state == STATE_GAME_YEAR_SPHERE) {
        // The blur is not touched, so after STATE_GAME the panorama stays blurred during this pan.
        moveBackground(LEFT_END);
        lightsUp({.characters = false});
    }
}

void ScreenBackground::showLogo(Seconds delay) {
    // A fade that is still running or waiting would leave the home menu without its logo.
    _logo->stopTweens();
    // Both values are reset because `hideLogo` fades the logo where it hangs and leaves it there
    // with an alpha of 0.
    _logo->setY(LOGO_HIDDEN_Y);
    _logo->setAlpha(1);
    tween(_logo).y(QMScreenRes::SCREEN_HEIGHT() * 0.33).over(0.5s).delay(delay).ease(Ease::backOut);
}

void ScreenBackground::hideLogo(Seconds delay) {
    tween(_logo).alpha(0).over(0.5s).delay(delay).ease(Ease::sineIn);
}

void ScreenBackground::lightsUp(Lights lights, Seconds delay) {
    QMLogger::log(this, "LIGHTS UP");
    if (lights.background) {
        tween(_lighting).alpha(0.7).over(1s).delay(delay).ease(Ease::cubicOut);
        tween(_overlay).alpha(0).over(1s).delay(delay).ease(Ease::sineOut);
    }
    if (lights.characters) {
        tintCharacters(WHITE, delay);
    }
}

void ScreenBackground::lightsDown(Seconds delay) {
    QMLogger::log(this, "LIGHTS DOWN");
    hideLogo();
    // The lighting shade ends at 0.6, against 0.7 with the lights up, so the dark look comes from
    // the overlay, at 0.5 against 0, and from the black tint.
    tween(_lighting).alpha(0.6).over(1s).delay(delay).ease(Ease::sineOut);
    tween(_overlay).alpha(0.5).over(1s).delay(delay).ease(Ease::sineOut);
    tintCharacters(BLACK, delay);
}

void ScreenBackground::tintCharacters(Color color, Seconds delay) {
    for (const Character& character : _characters) {
        // The frontmost character has no delay of its own and changes first; those further back
        // follow by up to 0.4s.
        tween(character.picture).tint(color).over(1s).delay(delay + character.lightsDelay).ease(Ease::sineOut);
    }
}

void ScreenBackground::hideCharacters(Seconds delay) {
    QMLogger::log(this, "HIDE CHARACTERS");
    for (const Character& character : _characters) {
        // The target is counted from the resting y and not from the present one, so a second call
        // does not sink the characters further.
        tween(character.picture)
            .y(character.homeY + 800)
            .over(1s)
            .delay(delay + character.moveDelay())
            .ease(Ease::backInBy(GENTLE_OVERSHOOT));
    }
}

void ScreenBackground::showCharacters(Seconds delay) {
    QMLogger::log(this, "SHOW CHARACTERS");
    // `removeCharacters` switches the pictures invisible, and a tween of y alone would not bring
    // them back.
    addCharacters();
    for (const Character& character : _characters) {
        tween(character.picture)
            .y(character.homeY)
            .over(1s)
            .delay(delay + character.moveDelay())
            .ease(Ease::backOutBy(GENTLE_OVERSHOOT));
    }
}

void ScreenBackground::addCharacters() {
    for (const Character& character : _characters) {
        character.picture->setVisible(true);
    }
}

void ScreenBackground::removeCharacters() {
    for (const Character& character : _characters) {
        character.picture->setVisible(false);
    }
}

void ScreenBackground::blur() {
    QMLogger::log(this, "BLUR");
    // The blurred copy fades in over the sharp panorama, which stays in place beneath it, so
    // `focus` only has to fade the copy out.
    tween(_blurred).autoAlpha(1).over(1s).ease(Ease::sineInOut);
}

void ScreenBackground::focus() {
    QMLogger::log(this, "FOCUS");
    tween(_blurred).autoAlpha(0).over(1s).ease(Ease::sineInOut);
}

void ScreenBackground::moveBackground(int position) {
    // Both panoramas move, even while the blurred one is invisible, so that a fade between them at
    // any point of the pan shows no shifted picture.
    for (const auto& panorama : {_panorama, _blurred}) {
        tween(panorama).x(position).over(4s).ease(Ease::sineInOut).rounded();
    }
}

}  // namespace qm
