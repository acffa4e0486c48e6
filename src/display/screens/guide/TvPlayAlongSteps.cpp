/*
 * Leads the user through numbered pictures with a caption below and buttons to go on or back. The
 * constructor builds the parts beyond the right edge, and show starts again at step 0. A change of
 * step hides the current step, alters the index and shows the new one, in that order, because
 * hiding and showing both work on the picture at the index. The last step replaces the buttons
 * with the sync alert. Being touchable also serves as the sign that the panel is showing.
 */
#include "display/screens/guide/TvPlayAlongSteps.h"

#include "core/QMGlobals.h"
#include "core/QMLogger.h"
#include "core/QMScreenRes.h"
#include "display/components/SyncAlert.h"
#include "functions/copyText.h"

namespace qm {
namespace {

/// From the text panel's top to the text, and from its bottom to the buttons' centres.
constexpr double TEXT_INSET = 25;
constexpr double BUTTON_INSET = 70;

/// Half a button's height, which the text keeps clear of.
constexpr double BUTTON_REACH = 31;

/// From the screen's centre to each button's, when both show.
constexpr double BUTTON_SPREAD = 100;

}  // namespace

TvPlayAlongStateBase::TvPlayAlongStateBase(const AssetStore& assets, pugi::xml_node copy,
                                           std::string_view picturePrefix, int totalStates)
    : _copy(copy), _totalStates(totalStates) {
    create(assets, picturePrefix);
    // The buttons take their place from the text panel, so the panel has to be created before
    // them.
    createText(assets);
    _btnBack = createButton(assets, "back");
    _btnDone = createButton(assets, "done");
    listen(*_btnBack, Event::TRIGGERED, [this] { showPreviousState(); });
    listen(*_btnDone, Event::TRIGGERED, [this] { showNextState(); });

    _syncAlert = add<SyncAlert>();
    _syncAlert->setY(0.25 * QMScreenRes::SCREEN_HEIGHT());
    waitOffRight(*_syncAlert, _syncAlert->width());
}

void TvPlayAlongStateBase::create(const AssetStore& assets, std::string_view picturePrefix) {
    // Picture names count from 1 but steps from 0: with three states, the pictures ending in 1 to
    // 3 are steps 0 to 2.
    for (int number = 1; number <= _totalStates; ++number) {
        const auto picture = add<Image>(assets.texture(std::string(picturePrefix) + std::to_string(number)));
        picture->alignPivot();
        picture->setY(0.45 * QMScreenRes::SCREEN_HEIGHT());
        picture->setTouchable(false);
        waitOffRight(*picture, picture->width());
        _stateImages.push_back(picture);
    }
}

void TvPlayAlongStateBase::createText(const AssetStore& assets) {
    _textBG = add<Image>(assets.texture("tv_play_along_text_panel"));
    _textBG->alignPivot(HAlign::center, VAlign::top);
    _textBG->setY(QMScreenRes::SCREEN_CENTER_Y() + 60);
    // On a low screen its clear foot lies over the tabs.
    _textBG->setTouchable(false);
    waitOffRight(*_textBG, _textBG->width());

    // The text runs downwards as far as the buttons; a longer one is set smaller.
    const double room = _textBG->height() - TEXT_INSET - BUTTON_INSET - BUTTON_REACH;
    const TextFormat format{
        .font = QMGlobals::FONT_BRADY, .size = fontSizeOf(_copy), .vAlign = VAlign::top, .fit = TextFit::shrink};
    // The insets take 126 off the panel's height: a panel of 300 leaves 174 for the text, while
    // one of 140 would leave 14 and gets the minimum of 30.
    _textContainer = add<TextField>(_textBG->width() - 40, std::max(room, 30.0), "", format);
    _textContainer->alignPivot(HAlign::center, VAlign::top);
    _textContainer->setPosition(_textBG->x(), _textBG->y() + TEXT_INSET);
}

Ref<Button> TvPlayAlongStateBase::createButton(const AssetStore& assets, const std::string& name) {
    const std::string picture = "tv_play_along_btn_" + name;
    auto button = add<Button>(assets.texture(picture), assets.texture(picture + "_down"));
    button->setName(name);
    button->alignPivot();
    button->setPosition(_textBG->x(), _textBG->y() + _textBG->height() - BUTTON_INSET);
    return button;
}

void TvPlayAlongStateBase::show() {
    setTouchable(true);
    _currentState = 0;
    // This places the Done button at the centre at once and stops its tweens, so it has to come
    // before the slide in below, which starts the button from the right.
    showState();
    slideIn(*_textBG, _textBG->width());
    // The text and the button use the panel's width as their clearance, not their own, so that all
    // three cover the same distance and move as one.
    slideIn(*_textContainer, _textBG->width());
    slideIn(*_btnDone, _textBG->width());
}

void TvPlayAlongStateBase::hide() {
    // A button pressed on its way out would bring a picture back, over the next tab.
    setTouchable(false);
    hideState();
    slideOut(*_textBG, _textBG->width());
    slideOut(*_textContainer, _textBG->width());
    slideOut(*_btnDone, _textBG->width());
    // On the first step the Back button waits beyond the right edge, and sliding it out from there
    // would draw it across the whole screen.
    if (_btnBack->x() > 0 && _btnBack->x() < QMScreenRes::SCREEN_WIDTH()) {
        slideOut(*_btnBack, _textBG->width());
    }
}

void TvPlayAlongStateBase::showNextState() {
    // The panel may have been hidden since the finger came down.
    if (isLastState() || !isTouchable()) {
        return;
    }
    hideState();
    // The step advances inside the log call's arguments, so this line cannot be dropped as mere
    // logging.
    QMLogger::log(this, "NEXT STATE:", ++_currentState);
    showState();
}

void TvPlayAlongStateBase::showPreviousState() {
    if (_currentState == 0 || !isTouchable()) {
        return;
    }
    hideState();
    QMLogger::log(this, "PREVIOUS STATE:", --_currentState);
    showState();
}

void TvPlayAlongStateBase::showState() {
    // A step without a picture would throw here; the checks in showNextState and showPreviousState
    // keep the index in range.
    Image& picture = *_stateImages.at(_currentState);
    slideIn(picture, picture.width());
    _textContainer->setText(slideText(_copy, _currentState));
    placeButtons();
    if (isLastState()) {
        showListening();
    }
}

void TvPlayAlongStateBase::hideState() {
    Image& picture = *_stateImages.at(_currentState);
    slideOut(picture, picture.width());
    if (isLastState()) {
        hideListening();
    }
}

void TvPlayAlongStateBase::placeButtons() {
    // Both buttons vanish on the last step; show makes them visible again by returning to step 0.
    _btnDone->setVisible(!isLastState());
    _btnBack->setVisible(!isLastState());
    const double centre = QMScreenRes::SCREEN_CENTER_X();
    if (_currentState == 0) {
        placeAt(*_btnDone, centre);
        waitOffRight(*_btnBack, _textBG->width());
    } else {
        // With the centre at 320, Done stands at 420 and Back at 220.
        placeAt(*_btnDone, centre + BUTTON_SPREAD);
        placeAt(*_btnBack, centre - BUTTON_SPREAD);
    }
}

void TvPlayAlongStateBase::showListening() {
    _syncAlert->listening();
    slideIn(*_syncAlert, _syncAlert->width());
}

void TvPlayAlongStateBase::hideListening() {
    slideOut(*_syncAlert, _syncAlert->width());
}

}  // namespace qm
