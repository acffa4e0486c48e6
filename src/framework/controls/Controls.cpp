/*
 * Implements the basic controls: a text label, an icon button and a floating scroll bar. A label
 * takes its renderer from a factory kept for the run, so that factory must be set before the
 * labels that should use it are made. The button turns a tap into an event, while the scroll bar
 * is passive: its owner calls show() as the content moves and fade() when it rests.
 */
#include "framework/controls/Controls.h"

#include <cmath>

#include "platform/runtime/Run.h"

namespace lv {
namespace {

using namespace platform;

struct DefaultText {
    std::function<TextRenderer()> factory = [] { return TextRenderer(); };
};

}  // namespace

void Label::setDefaultTextRendererFactory(std::function<TextRenderer()> factory) {
    runState<DefaultText>().factory = std::move(factory);
}

// `_renderer` is declared before `_field` and so is built first; the field reads its format.
Label::Label(double width, double height)
    : _renderer(runState<DefaultText>().factory()), _field(add<TextField>(width, height, "", _renderer.format)) {}

void Label::setText(std::string_view text) {
    _field->setText(text);
    if (_renderer.snapToPixels) {
        const Rect bounds = _field->textBounds();
        // Moves the field so that its text begins on a whole unit: with bounds.x at 10.3 the field
        // goes to -0.3 and textLeft() is 10. The position is set outright, so repeated calls do
        // not add up.
        _field->setPosition(std::round(bounds.x) - bounds.x, std::round(bounds.y) - bounds.y);
    }
}

void Label::setEnabled(bool enabled) {
    _field->setColor((enabled ? _renderer.format : _renderer.disabledFormat).color);
}

IconButton::IconButton(Ref<DisplayObject> skin) : _touchArea(add<Quad>(0, 0)), _icon(add<Image>()) {
    if (skin) {
        // The touch area and the icon are children already, so index 0 puts the skin behind both.
        addChildAt(std::move(skin), 0);
    }
    _touchArea->setAlpha(0);
    onTap(*this, [this] { dispatch(Event::TRIGGERED); });
}

void IconButton::setIcon(Texture texture) {
    _icon->setTexture(std::move(texture));
    // The pivot depends on the picture's size, so it is set again after each change of texture.
    _icon->alignPivot();
}

void IconButton::setMinTouchSize(double size) {
    _touchArea->setSize(size, size);
    _touchArea->alignPivot();
}

ScrollBar::ScrollBar(const Style& style, Ref<DisplayObject> thumb) : _style(style), _thumb(std::move(thumb)) {
    if (_thumb) {
        addChild(_thumb);
        _thumb->setHeight(style.thumbHeight);
        // Centres the thumb between the paddings. For a height of 6, paddings of 2 and 1 and a
        // thumb of 4, y is 2 + (6 - 2 - 1 - 4) / 2 = 1.5.
        _thumb->setY(style.paddingTop +
                     (style.height - style.paddingTop - style.paddingBottom - style.thumbHeight) / 2);
    }
    setTouchable(false);
    setAlpha(0);
}

void ScrollBar::show(double viewWidth, double contentWidth, double offset) {
    // Content that fits needs no bar. Past this test the divisor below is above zero.
    if (!_thumb || contentWidth <= viewWidth) {
        return;
    }
    // A fade still running would pull the alpha down again.
    stopTweens();
    setAlpha(1);
    const double track = viewWidth - 2 * _style.paddingSides;
    // For a view of 300, content of 600 and side paddings of 2, the track is 296 and the thumb 148
    // wide. At an offset of 150 it stands at 2 + 0.5 * 148 = 76. The clamp holds it at the track's
    // end while the list is pulled beyond its own.
    _thumb->setWidth(std::max(track * viewWidth / contentWidth, _style.minThumbWidth));
    _thumb->setX(_style.paddingSides +
                 std::clamp(offset / (contentWidth - viewWidth), 0.0, 1.0) * (track - _thumb->width()));
}

void ScrollBar::fade() {
    tween().alpha(0).over(0.2s);
}

}  // namespace lv
