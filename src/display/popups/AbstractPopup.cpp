/*
 * Builds a panel from its strings down, measures it, and moves it in and out by tweening its y.
 * The texts are chosen first, then the panels are built, then the subclass's content, and the rest
 * height is worked out a frame later. `hide` and a drag by the user both lead to `liftAway`, and
 * `closed` follows when the rise ends or the popup is unloaded. `_showing`, `_lifting` and
 * `_fingerOffset` keep these paths from running twice or into each other.
 */
#include "display/popups/AbstractPopup.h"

#include "core/QMGlobals.h"
#include "core/QMLogger.h"
#include "core/QMScreenRes.h"
#include "display/ui/QMUI.h"
#include "events/QMEvent.h"
#include "platform/runtime/Text.h"
#include "sound/QMSound.h"

namespace qm {
namespace {

/// A text of one character stands for none.
bool isWorthShowing(std::string_view text) {
    return decodeUtf8(text).size() > 1;
}

}  // namespace

AbstractPopup::AbstractPopup(std::string_view type, PopupFlags flags)
    : CoreScreen("popup"), _flags(flags), _type(type) {
    setX(QMScreenRes::SCREEN_CENTER_X());
    QMUI::inst().showingPopup(_flags.canOverride);
}

void AbstractPopup::setData(const ScreenData& data) {
    CoreScreen::setData(data);
    // A value missing from the data leaves the flag as the constructor set it.
    _flags.canClose = data.canClose.value_or(_flags.canClose);
    _flags.canOverride = data.canOverride.value_or(_flags.canOverride);
    _flags.closeWithScreen = data.closeWithScreen.value_or(_flags.closeWithScreen);
}

void AbstractPopup::init() {
    QMLogger::log(this, "INIT");
    setVisible(false);
    // The order matters: `create` lays out the texts chosen here, and `createBottomContent` relies
    // on the `_contentPosY` that `create` sets.
    setCopy();
    create();
    createBottomContent();
    afterFrames(1, [this] { initalised(); });
}

void AbstractPopup::initalised() {
    CoreScreen::initalised();
    calculatePosition();
}

void AbstractPopup::useCopy(pugi::xml_node copy) {
    _copy = copy;
    _titleCopy = trimmed(copy.child_value("title"));
    _subTitleCopy = trimmed(copy.child_value("subTitle"));
    _messageCopy = trimmed(copy.child_value("message"));
}

void AbstractPopup::create() {
    createStrings();

    _topPanel = makeImage("alert_top_panel");
    _topPanel->alignPivot(HAlign::center, VAlign::top);
    // The strings run from 0 down to `_stringsHeight`, so their lower 48 overlap the panel.
    _topPanel->setY(_stringsHeight - 48);

    _light = makeImage("alert_panel_light");
    _light->alignPivot(HAlign::center, VAlign::top);
    _light->setPosition(5, _topPanel->y() + 20);
    _light->setVisible(_flags.showLight);
    _light->setTouchable(false);

    _smallPanel = makeImage("alert_bg_panel_small");
    _smallPanel->alignPivot(HAlign::center, VAlign::bottom);
    _bigPanel = makeImage("alert_bg_panel_big");
    _bigPanel->alignPivot(HAlign::center, VAlign::bottom);

    _contentPosX = -_smallPanel->width() / 2 + 20;
    _contentPosY = _topPanel->y() + 150;
    createTexts();
    if (_flags.canClose) {
        createCord();
    }
    // The cord has to exist by now, because this call also places it.
    setBtmPanelPosition(messageBottom() + (isWorthShowing(_messageCopy) && _flags.canClose ? 10 : 0));
}

void AbstractPopup::createStrings() {
    constexpr double FIXED_END = 50;
    const auto hang = [this](std::string_view name, HAlign anchor, double x) {
        const Texture picture = texture(name);
        const auto& strings =
            _strings.emplace_back(SliceImage::vertical(picture, FIXED_END, picture.height() - 2 * FIXED_END));
        strings->alignPivot(anchor, VAlign::top);
        strings->setX(x);
        strings->setTouchable(false);
    };
    hang("alert_panel_strings_left", HAlign::left, -243);
    hang("alert_panel_strings_right", HAlign::right, 249.5);
    _stringsHeight = _strings.front()->height();
}

void AbstractPopup::createTexts() {
    const auto heading = [this](std::string_view text, double height, double size, double y) {
        auto field = make<TextField>(
            460, height, text,
            TextFormat{.font = QMGlobals::FONT_BRADY, .size = size, .color = BLACK, .fit = TextFit::shrink});
        field->alignPivot(HAlign::center, VAlign::top);
        field->setY(_topPanel->y() + y);
        field->setRotation(degrees(-1));
        field->setTouchable(false);
        return field;
    };
    // Without a subtitle the title sits lower, at 43 instead of 30, to take up the free room.
    _title = heading(_titleCopy, 80, 50, isWorthShowing(_subTitleCopy) ? 30 : 43);
    _subTitle = heading(_subTitleCopy, 50, 30, 80);
    _subTitle->setVisible(isWorthShowing(_subTitleCopy));

    if (!isWorthShowing(_messageCopy)) {
        return;
    }
    _message = make<TextField>(
        _smallPanel->width() - 40, _smallPanel->height() - 20, _messageCopy,
        TextFormat{.font = QMGlobals::FONT_BRADY, .size = 25, .fit = TextFit::grow, .lineSpacing = -20});
    // A message that would outgrow the big panel and push the cord off the screen is set smaller instead.
    if (const double room = _bigPanel->height() / 2; _message->height() > room) {
        _message->setFit(TextFit::shrink);
        _message->setHeight(room);
    }
    _message->alignPivot(HAlign::center, VAlign::top);
    _message->setY(_contentPosY);
    _message->setAlpha(0.9);
}

void AbstractPopup::createCord() {
    _closeCord = makeImage("alert_close_cord");
    _closeCord->alignPivot(HAlign::center, VAlign::top);
    _closeCord->setX(10);
}

double AbstractPopup::messageBottom() const {
    return _message ? _message->bounds().bottom() : _contentPosY;
}

void AbstractPopup::setBtmPanelPosition(double y) {
    const double bottom = y + 40;
    // With the top panel at 300 and a small panel 200 high, y = 450 gives a bottom of 490. The
    // small panel's top would be at 290, not below 400, so it is enough, and it is lowered to 530.
    // For y = 600 the bottom is 640 and the top would be at 440, so the big panel is used.
    const bool needsBig = bottom - _smallPanel->height() > _topPanel->y() + 100;
    _bigPanel->setVisible(needsBig);
    _bigPanel->setY(bottom);
    _smallPanel->setVisible(!needsBig);
    // The small panel is placed even when hidden, because the cord takes its height from it.
    _smallPanel->setY(needsBig ? bottom : std::max(bottom, _topPanel->y() + _smallPanel->height() + 30));
    if (_closeCord) {
        _closeCord->setY(_smallPanel->y() - 35);
    }
}

void AbstractPopup::addChildren() {
    std::vector<Ref<DisplayObject>> parts{_smallPanel, _bigPanel, _topPanel, _title, _subTitle, _light};
    parts.insert(parts.end(), _strings.begin(), _strings.end());
    parts.insert(parts.end(), {_message, _closeCord});
    for (const auto& part : parts) {
        // The message is null when there is no text for it, and the cord when the popup cannot be
        // closed.
        if (part) {
            addChild(part);
        }
    }
}

void AbstractPopup::addListeners() {
    for (const auto& handle : {_closeCord, _topPanel}) {
        if (_flags.canClose && handle) {
            dragBy(*handle);
        }
    }
}

void AbstractPopup::calculatePosition() {
    const double contentHeight = height() - _stringsHeight;
    // Centres the part under the strings, 30 lower. On a screen 768 high, a popup of 900 with
    // strings of 500 has 400 of content and rests at -500 + 184 + 30 = -286. The limit of 0 keeps
    // the strings' upper ends from coming down into view when they are short.
    _maxY = std::min(-_stringsHeight + (QMScreenRes::SCREEN_HEIGHT() - contentHeight) / 2 + 30, 0.0);
    _minY = _maxY - 20;
}

void AbstractPopup::show() {
    if (std::exchange(_showing, true)) {
        return;
    }
    setVisible(true);
    setY(-50 - height());
    tween().y(_maxY).over(0.75s).ease(Ease::bounceOut);
}

Seconds AbstractPopup::hide() {
    if (_showing) {
        QMUI::inst().show(2s);
    }
    return liftAway();
}

Seconds AbstractPopup::liftAway() {
    if (!std::exchange(_showing, false)) {
        return 0s;
    }
    _lifting = true;
    // A finger that is still down must not pull the popup back while it rises.
    _fingerOffset.reset();
    tween().y(-100 - height()).over(0.15s).ease(Ease::cubicIn).then([this] { finishLifting(); });
    QMSound::inst().playSFX(QMSound::SFX_ELASTIC_DRAW_STRING);
    return 0.6s;
}

void AbstractPopup::finishLifting() {
    // The end of the tween and `unload` can both get here; the flag lets `closed` run once for
    // each lift.
    if (std::exchange(_lifting, false)) {
        closed();
    }
}

void AbstractPopup::closed() {
    if (!_flags.canOverride) {
        QMUI::inst().show();
    }
    dispatch(Event::CLOSE);
}

void AbstractPopup::unload() {
    // A popup that is replaced on its way out still owes its closing steps.
    finishLifting();
    CoreScreen::unload();
}

void AbstractPopup::userClosed() {
    // `hide` already brings the top bar back, and with this flag set `closed` does not ask for it
    // again.
    _flags.canOverride = true;
    dispatchEvent(QMEvent(QMEvent::POPUP_CLOSED));
    hide();
}

void AbstractPopup::dragBy(DisplayObject& handle) {
    handle.setPointer(Pointer::hand);
    untilLeave(onTouch(handle, [this](const Touch& touch) { drag(touch); }));
}

void AbstractPopup::drag(const Touch& touch) {
    if (touch.phase == TouchPhase::began && _showing) {
        stopTweens();
        // Taking hold at y = -286 with the finger at 114 stores 400; a finger at 104 then asks for
        // y = -296.
        _fingerOffset = touch.position.y - y();
    } else if (touch.phase == TouchPhase::moved && _fingerOffset) {
        dragTo(touch.position.y - *_fingerOffset);
    } else if (touch.phase == TouchPhase::ended && std::exchange(_fingerOffset, std::nullopt)) {
        // With a rest height of -286, letting go between -296 and -256 springs back, and anything
        // beyond closes the popup.
        if (y() > _maxY - 10 && y() < _maxY + 30) {
            reset();
        } else {
            userClosed();
        }
    }
}

void AbstractPopup::dragTo(double wantedY) {
    if (wantedY < _minY) {
        userClosed();
        return;
    }
    // Below the rest height the popup follows at half speed: a finger 20 too low moves it by 10.
    setY(wantedY > _maxY ? _maxY + (wantedY - _maxY) * 0.5 : wantedY);
    for (const auto& strings : _strings) {
        strings->stopTweens();
        // The strings' upper ends stay at the parent's y = 0 and their lower ends at the panel, so
        // they stretch as the popup is pulled. A spring left over from `reset` would fight these
        // values, so it is stopped first.
        strings->setHeight(_stringsHeight + y());
        strings->setY(-y());
    }
}

void AbstractPopup::reset() {
    const Easing spring = Ease::elasticOutBy(2, 0.3);
    tween().y(_maxY).over(0.5s).ease(spring);
    for (const auto& strings : _strings) {
        tween(strings).y(0).height(_stringsHeight).over(0.5s).ease(spring);
    }
}

}  // namespace qm
