/*
 * Lays out an icon and two lines of text in a row and stretches the background behind them;
 * whenever a text changes, the row must be laid out again.
 */
#include "display/components/MyPrizesShowDetail.h"

#include <cmath>

#include "core/QMGlobals.h"
#include "core/QMLogger.h"

namespace qm {
namespace {

constexpr double HEIGHT = 40;
constexpr TextFormat FORMAT{.font = QMGlobals::FONT_BRADY, .size = 20, .color = BLACK, .hAlign = HAlign::left};

void setLine(TextField& field, std::string_view text) {
    constexpr double ROOM_FOR_ANY_LINE = 1000;
    // The field is widened first so that the text is measured on one line, then cut to fit: a
    // right edge of 182.3 gives a width of 184. This needs left alignment, since otherwise the
    // spare room would count as text.
    field.setWidth(ROOM_FOR_ANY_LINE);
    field.setText(text);
    field.setWidth(std::ceil(field.textBounds().right()) + 1);
}

std::string resultText(int total) {
    return fmt::format("{} out of 7 won!", total);
}

}  // namespace

MyPrizesShowDetail::MyPrizesShowDetail(const AssetStore& assets, int episode, int season)
    : _background(add<Image>(assets.texture("my_prizes_episode_detail_bg"))),
      _icon(add<Image>(assets.texture("my_prizes_tv_icon"))),
      _show(add<TextField>(0, HEIGHT, "", FORMAT)),
      _result(add<TextField>(0, HEIGHT, "", FORMAT)) {
    _background->setHeight(HEIGHT);
    _background->setSmoothing(Smoothing::none);
    _icon->setPosition(30, 10);
    setLine(*_show, fmt::format("SEASON {} SHOW {}", season, episode));
    setLine(*_result, resultText(0));
    layOut();
}

void MyPrizesShowDetail::setWon(int total) {
    QMLogger::log(this, "TOTAL YS WON:", total);
    setLine(*_result, resultText(total));
    layOut();
}

void MyPrizesShowDetail::layOut() {
    // The order matters, as each position starts from the right edge of the piece before it.
    _show->setX(_icon->bounds().right() + 10);
    _result->setX(_show->bounds().right() + 20);
    _background->setWidth(_result->bounds().right() + 30);
}

}  // namespace qm
