/*
 * Steps through a row of captioned slides, one in the middle of the screen and the others parked
 * beyond its sides. `init` makes the parts and `addChildren` stacks them, with the slides at the
 * back. `_currentSlide` links the rest: `onArrow` changes it and moves two slides,
 * `showCaptionAndArrows` sets the text and the arrows by it, and `hide` uses it to find the slide
 * to take away.
 */
#include "display/screens/ScreenHowToPlay.h"

#include "core/QMAnalytics.h"
#include "core/QMGlobals.h"
#include "core/QMLogger.h"
#include "core/QMScreenManager.h"
#include "core/QMScreenRes.h"
#include "display/screens/ScreenBackground.h"
#include "display/ui/QMUI.h"
#include "functions/copyText.h"
#include "sound/QMSound.h"

namespace qm {
namespace {

/// How far beyond an edge of the screen the centre of a waiting slide, or of the text panel, lies.
constexpr double SLIDE_CLEARANCE = 400;
constexpr double PANEL_CLEARANCE = 200;

// Shared by the layout and the entrance, so the panel returns to the height by which the text was
// placed.
double panelY() {
    return 0.8 * QMScreenRes::SCREEN_HEIGHT();
}

}  // namespace

ScreenHowToPlay::ScreenHowToPlay() : AbstractScreen("howToPlay") {
    QMUI::inst().setState(QMUI::STATE_HOW_TO_PLAY);
    QMScreenManager::bg().setState(ScreenBackground::STATE_HOW_TO_PLAY);
}

void ScreenHowToPlay::loadAssets() {
    QMLogger::log(this, "LOAD ASSETS");
    loadAll(_textureDir);
}

void ScreenHowToPlay::init() {
    QMLogger::log(this, "INIT");
    _copy = QMGlobals::COPY().child("howToPlay");
    _nextBtn = createArrow("next_slide", 0.85 * QMScreenRes::SCREEN_WIDTH());
    _previousBtn = createArrow("previous_slide", 0.15 * QMScreenRes::SCREEN_WIDTH());
    // Both arrows use one pair of pictures. The pivot is the centre, so the half turn leaves the
    // arrow in its place.
    _previousBtn->setRotation(degrees(180));
    createTextPanel();
    createSlides();
    // Comes after the text field and both arrows are made, since it changes all three.
    showCaptionAndArrows();
    initalised();
}

Ref<Button> ScreenHowToPlay::createArrow(std::string_view name, double x) const {
    auto arrow = make<Button>(texture("how_to_play_btn_arrow_up"), texture("how_to_play_btn_arrow_down"));
    arrow->setName(name);
    arrow->alignPivot();
    arrow->setPosition(x, QMScreenRes::SCREEN_CENTER_Y());
    return arrow;
}

void ScreenHowToPlay::createTextPanel() {
    _textPanel = makeImage("how_to_play_text_panel");
    _textPanel->alignPivot();
    _textPanel->setPosition(QMScreenRes::SCREEN_CENTER_X(), panelY());

    const TextFormat format{.font = QMGlobals::FONT_BRADY, .size = fontSizeOf(_copy), .fit = TextFit::shrink};
    // The field is 20 smaller than the panel on each side, and a text too long for it is shrunk to
    // fit.
    _slideText = make<TextField>(_textPanel->width() - 40, _textPanel->height() - 40, "", format);
    _slideText->alignPivot();
    _slideText->setPosition(_textPanel->x(), _textPanel->y() - 15);
}

void ScreenHowToPlay::createSlides() {
    for (int number = 1; auto& slide : _slides) {
        // Counts from 1, so the array's index 0 holds "how_to_play_image_01" and index 5 holds
        // "how_to_play_image_06". The fixed "0" suits numbers of one digit.
        slide = makeImage("how_to_play_image_0" + std::to_string(number++));
        slide->alignPivot();
        slide->setPosition(QMScreenRes::SCREEN_WIDTH() + SLIDE_CLEARANCE, QMScreenRes::SCREEN_CENTER_Y());
        // A slide passes over the arrows' places, and its picture has wide clear margins.
        slide->setTouchable(false);
    }
    // The first slide matches a `_currentSlide` of 0; the others wait to the right.
    _slides.front()->setX(QMScreenRes::SCREEN_CENTER_X());
}

void ScreenHowToPlay::addChildren() {
    for (const auto& slide : _slides) {
        addChild(slide);
    }
    addChild(_nextBtn);
    addChild(_previousBtn);
    addChild(_textPanel);
    addChild(_slideText);
}

void ScreenHowToPlay::addListeners() {
    untilLeave(listen(*_nextBtn, Event::TRIGGERED, [this] { onArrow(*_nextBtn, 1); }));
    untilLeave(listen(*_previousBtn, Event::TRIGGERED, [this] { onArrow(*_previousBtn, -1); }));
}

void ScreenHowToPlay::show() {
    QMUI::inst().show();

    // The parts are moved to their starting points only here, since `init` laid them out where
    // they come to rest. The slide drops in first, then the panel at 0.2s, the text at 0.5s and
    // the arrows at 1s.
    _textPanel->setY(QMScreenRes::SCREEN_HEIGHT() + PANEL_CLEARANCE);
    tween(_textPanel).y(panelY()).over(0.25s).delay(0.2s).ease(Ease::cubicOut);
    _slides.front()->setY(-SLIDE_CLEARANCE);
    tween(_slides.front()).y(QMScreenRes::SCREEN_CENTER_Y()).over(0.25s).ease(Ease::backOut);
    for (const auto& arrow : {_nextBtn, _previousBtn}) {
        arrow->setAlpha(0);
        tween(arrow).alpha(1).over(0.5s).delay(1s).ease(Ease::cubicOut);
    }
    _slideText->setAlpha(0);
    tween(_slideText).alpha(1).over(0.5s).delay(0.5s).ease(Ease::cubicOut);

    QMAnalytics::inst().logEvent(QMAnalytics::PAGE_HOW_TO_PLAY);
}

Seconds ScreenHowToPlay::hide() {
    // An entrance that is still waiting would otherwise take over from the exit.
    _textPanel->stopTweens();
    tween(_textPanel).y(QMScreenRes::SCREEN_HEIGHT() + PANEL_CLEARANCE).over(0.4s).delay(0.1s).ease(Ease::cubicIn);
    // Takes the slide the user has reached, which need not be the one that `show` brought in.
    tween(_slides.at(_currentSlide)).y(-SLIDE_CLEARANCE).over(0.25s).ease(Ease::cubicIn);
    for (const auto& arrow : {_nextBtn, _previousBtn}) {
        arrow->stopTweens();
        tween(arrow).alpha(0).over(0.5s);
    }
    _slideText->stopTweens();
    tween(_slideText).alpha(0).over(0.25s);
    // Matches the slowest exits: the panel needs 0.1 + 0.4 = 0.5s, and the arrows fade for 0.5s.
    return 0.5s;
}

void ScreenHowToPlay::destroy() {
    QMLogger::log(this, "DESTROY");
}

// The index is not checked here: `showCaptionAndArrows` hides the arrow that would lead past an
// end, and `at` throws if a step goes there all the same.
void ScreenHowToPlay::onArrow(const Button& arrow, int step) {
    QMLogger::log(this, "BTN TRIGGERED:", arrow.name());
    QMSound::inst().playSFX(QMSound::SFX_PLAY_ALONG_DONE);

    // Slides before the current one wait on the left and later ones on the right, so each comes
    // back from the side it left by. A step of 1 from slide 0 sends it to x = -400 and brings
    // slide 1 in from the right; a step of -1 reverses both moves.
    const double exitX = step > 0 ? -SLIDE_CLEARANCE : QMScreenRes::SCREEN_WIDTH() + SLIDE_CLEARANCE;
    tween(_slides.at(_currentSlide)).x(exitX).over(0.3s).ease(Ease::cubicInOut);
    _currentSlide += step;
    tween(_slides.at(_currentSlide)).x(QMScreenRes::SCREEN_CENTER_X()).over(0.3s).ease(Ease::cubicInOut);
    showCaptionAndArrows();
}

void ScreenHowToPlay::showCaptionAndArrows() {
    // The caption changes at once, while the slides are still moving for 0.3s.
    _slideText->setText(slideText(_copy.child("slides"), _currentSlide));
    _previousBtn->setVisible(_currentSlide > 0);
    // With six slides the next arrow goes away at index 5, as the previous one does at 0.
    _nextBtn->setVisible(_currentSlide < SLIDE_COUNT - 1);
}

}  // namespace qm
