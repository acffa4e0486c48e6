/*
 * Builds a loading display and keeps it in step with one number, `_progress`. A derived screen
 * starts it with `appear` and calls `moveBar` when a new share is known. The tween changes
 * `_progress` itself, and each update redraws the bar's width and the percentage from it.
 * `startFollowing` adds a call of `advanceTime` on every frame, which `hide` cancels before the
 * parts drop away.
 */
#include "display/screens/ProgressScreen.h"

#include <cmath>

#include "core/QMAnalytics.h"
#include "core/QMGlobals.h"
#include "core/QMScreenManager.h"
#include "core/QMScreenRes.h"
#include "display/screens/ScreenBackground.h"
#include "display/ui/QMUI.h"
#include "functions/zeroPad.h"
#include "platform/runtime/Application.h"

namespace qm {
namespace {

constexpr double MAX_BAR_WIDTH = 214;

}  // namespace

ProgressScreen::ProgressScreen(std::string_view id) : CoreScreen(id) {
    QMScreenManager::bg().setState(ScreenBackground::STATE_LOADING);
}

Seconds ProgressScreen::hide() {
    stopFollowing();
    _captions.stop();
    for (const auto& child : children()) {
        // Each child sinks 400 from where it stands within 0.5s, so the returned 1s outlasts the
        // movement.
        tween(child).y(child->y() + 400).over(0.5s).ease(Ease::backIn);
    }
    return 1s;
}

void ProgressScreen::appear(std::string_view page) {
    QMUI::inst().show();
    QMAnalytics::inst().logEvent(page);
    _captions.play();
}

void ProgressScreen::startFollowing() {
    _following = everyFrame([this](Seconds passed) { advanceTime(passed); });
}

Tween& ProgressScreen::moveBar(double progress, Seconds duration) {
    // The tween writes into `_progress`, so a new move starts from the value on display. A NaN,
    // such as 0 divided by 0, counts as 0; it would otherwise reach the cast to int, which is
    // undefined for it.
    return tween()
        .value(_progress, std::isnan(progress) ? 0 : progress)
        .over(duration)
        .ease(Ease::linear)
        .onUpdate([this] { updateBar(); });
}

void ProgressScreen::init() {
    const double centerX = QMScreenRes::SCREEN_CENTER_X();
    const double top = QMScreenRes::SCREEN_HEIGHT() * 0.75;

    // Gives the white texts and the empty bar a dark ground, whatever the stage shows behind them.
    const auto board = add<Image>(texture("loading_board"));
    board->setPosition(centerX - board->width() / 2, top - 76);

    _bar = add<TiledImage>(texture("loading_bar_long"));

    const auto mask = add<Image>(texture("loading_mask"));
    mask->setPosition(centerX - mask->width() / 2, top);
    mask->setSize(300, 52);
    // Read after `setSize`, since the bar, the version, the captions and the percentage are placed
    // by this frame.
    const Rect frame = mask->bounds();

    _bar->setWidth(1);
    _bar->setPosition(centerX - 140, frame.center().y - _bar->height() / 2);

    addText("version: " + Application::version(), 24, {centerX - 100, frame.bottom() + 10, 200, 50});
    addCaption("loading...", frame.y - 75, 0s);
    addCaption("please wait...", frame.y - 75, 2.25s);
    _percentage = addText("00%", 20, {frame.right() - 60, frame.y, 60, 52});
    initalised();
}

Ref<TextField> ProgressScreen::addText(std::string_view text, double size, Rect box) {
    auto field = add<TextField>(box.width, box.height, text, TextFormat{.font = QMGlobals::FONT_BRADY, .size = size});
    field->setPosition(box.x, box.y);
    return field;
}

void ProgressScreen::addCaption(std::string_view text, double y, Seconds from) {
    const auto caption = addText(text, 40, {QMScreenRes::SCREEN_CENTER_X() - 200, y, 400, 100});
    caption->setAlpha(0);
    // The first caption is gone at 2.25s, when the second one starts; that one is gone at 4.5s,
    // the length of `_captions`.
    _captions.at(from, [this, caption] { tween(caption).alpha(1).over(0.25s); });
    _captions.at(from + 2s, [this, caption] { tween(caption).alpha(0).over(0.25s); });
}

void ProgressScreen::updateBar() {
    _bar->setWidth(MAX_BAR_WIDTH * _progress);
    // The cast cuts off the fraction, so 0.999 still reads 99%, and 100% needs a full 1.
    _percentage->setText(zeroPad(static_cast<int>(_progress * 100), 2) + "%");
}

}  // namespace qm
