/*
 * Lays out a text, a faint track and a thumb, and scrolls the text by changing its y from 0 down
 * to `lowestY()`. A drag sets y directly, and letting go starts a throw with the tracked speed.
 * Both paths call `placeThumb`, so the thumb follows the text.
 */
#include "platform/scene/ScrollText.h"

namespace platform {
namespace {

constexpr double BAR_WIDTH = 6;
constexpr double BAR_GAP = 10;
constexpr double SHORTEST_THUMB = 24;

}  // namespace

ScrollText::ScrollText(double width, double maxHeight, std::string_view text, TextFormat format, double padding)
    : _padding(padding) {
    format.hAlign = HAlign::left;
    format.fit = TextFit::grow;
    _text = add<TextField>(width - BAR_WIDTH - BAR_GAP - 2 * padding, 0, text, format);
    // The negative pivot insets the text by the padding while its y stays 0 at the top.
    _text->setPivot(-padding, -padding);
    const double fullHeight = _text->height() + 2 * padding;
    const double height = std::clamp(fullHeight, 1.0, std::max(maxHeight, 1.0));
    setClip(Rect{0, 0, width, height});

    const double barHeight = std::max(height - 2 * padding, 1.0);
    const auto track = add<Quad>(BAR_WIDTH, barHeight, format.color);
    track->setPosition(width - BAR_WIDTH - padding, padding);
    track->setAlpha(0.2);
    const double inView = height / std::max(fullHeight, height);
    // With a view of 100, a text of 400 and no padding, the thumb is 25 high. For a text of 1000
    // it would be 10, so the minimum of 24 applies.
    _thumb = add<Quad>(BAR_WIDTH, std::max(barHeight * inView, std::min(SHORTEST_THUMB, barHeight / 2)), format.color);
    _thumb->setPosition(track->x(), track->y());
    _thumb->setAlpha(0.8);

    // A text that fits gets no listener, which also keeps `placeThumb` from dividing by a
    // `lowestY()` of 0.
    if (lowestY() < 0) {
        onTouch(*this, [this](const Touch& touch) { handle(touch); });
    }
}

void ScrollText::handle(const Touch& touch) {
    if (touch.phase == TouchPhase::began) {
        _text->stopTweens();
        // Remembering where the text was gripped keeps it from jumping to the finger.
        _fingerOffset = touch.position.y - _text->y();
        _speed.track([this] { return _text->y(); });
    } else if (touch.phase == TouchPhase::moved) {
        // A wanted y of 50, past the upper end at 0, becomes 15.
        const double wanted = touch.position.y - _fingerOffset;
        // Beyond its ends the text follows the finger only a little.
        _text->setY(std::lerp(std::clamp(wanted, lowestY(), 0.0), wanted, 0.3));
        placeThumb();
    } else if (touch.phase == TouchPhase::ended) {
        tween(_text)
            .throwY({.velocity = _speed.velocity(), .min = lowestY(), .max = 0, .minDuration = 0.3s, .maxDuration = 2s})
            .onUpdate([this] { placeThumb(); });
        _speed.stop();
    }
}

void ScrollText::placeThumb() {
    const double travel = clip()->height - 2 * _padding - _thumb->height();
    // The clamp holds the thumb on its track while the text is beyond an end.
    _thumb->setY(_padding + std::clamp(_text->y() / lowestY(), 0.0, 1.0) * travel);
}

}  // namespace platform
