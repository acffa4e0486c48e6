#include "platform/scene/ScrollText.h"

namespace platform {
namespace {

constexpr double BAR_WIDTH = 6;
constexpr double BAR_GAP = 10;
constexpr double SHORTEST_THUMB = 24;

}  // namespace

ScrollText::ScrollText(double width, double maxHeight, std::string_view text, TextFormat format) {
    format.hAlign = HAlign::left;
    format.fit = TextFit::grow;
    _text = add<TextField>(width - BAR_WIDTH - BAR_GAP, 0, text, format);
    const double height = std::clamp(_text->height(), 1.0, std::max(maxHeight, 1.0));
    setClip(Rect{0, 0, width, height});

    const auto track = add<Quad>(BAR_WIDTH, height, format.color);
    track->setX(width - BAR_WIDTH);
    track->setAlpha(0.2);
    const double inView = height / std::max(_text->height(), height);
    _thumb = add<Quad>(BAR_WIDTH, std::max(height * inView, std::min(SHORTEST_THUMB, height / 2)), format.color);
    _thumb->setX(track->x());
    _thumb->setAlpha(0.8);

    if (lowestY() < 0) {
        onTouch(*this, [this](const Touch& touch) { handle(touch); });
    }
}

void ScrollText::handle(const Touch& touch) {
    if (touch.phase == TouchPhase::began) {
        _text->stopTweens();
        _fingerOffset = touch.position.y - _text->y();
        _speed.track([this] { return _text->y(); });
    } else if (touch.phase == TouchPhase::moved) {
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
    _thumb->setY(std::clamp(_text->y() / lowestY(), 0.0, 1.0) * (clip()->height - _thumb->height()));
}

}  // namespace platform
