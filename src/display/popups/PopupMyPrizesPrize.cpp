#include "display/popups/PopupMyPrizesPrize.h"

#include "core/QMGlobals.h"
#include "core/QMLogger.h"
#include "core/QMScreenRes.h"
#include "core/QMTX.h"
#include "display/components/Pictures.h"
#include "display/screens/prizes/MyPrizesPrize.h"

namespace qm {
namespace {

std::string transmissionText(int episodeID) {
    const EpisodeModel* episode = QMTX::inst().getEpisode(episodeID);
    return episode && !episode->offAir() ? "Next on KRTV " + episode->date() : "currently off air";
}

}  // namespace

PopupMyPrizesPrize::PopupMyPrizesPrize(PrizeID prize, bool hasPrize, const AssetStore& prizeAssets)
    : AbstractPopup(TYPE_MY_PRIZES, {.showLogo = false, .showLight = false}),
      _prize(prize),
      _hasPrize(hasPrize),
      _picture(prizeAssets.texture(prize.pictureName())),
      _overlay(prizeAssets.texture(prize.overlayName())) {}

void PopupMyPrizesPrize::create() {
    const auto prize = add<MyPrizesPrize>(_prize, _hasPrize, _picture, _overlay);
    if (!_hasPrize) {
        prize->show();
    }
    prize->scaleToWidth(300);
    prize->setY(-70);

    const auto txBG = addCentered(*this, texture("alert_tx_bg"), {0, 157});
    const std::string txDate = transmissionText(_prize.id);
    addLine(txDate, {0, 173}, txBG->width() - 80, 24, 15, BLACK);

    const auto titleBG = addCentered(*this, texture("alert_episode_title_bg"), {0, 72});
    titleBG->setWidth(350);
    addLine(fmt::format("Series {} Show {}", _prize.season, _prize.episode), {0, 74}, titleBG->width() - 20,
            titleBG->height(), 30, WHITE);

    addCentered(*this, texture(_hasPrize ? "alert_text_winner" : "alert_text_still_to_win"), {0, 125});
    createCord();
}

void PopupMyPrizesPrize::addLine(std::string_view text, Point centre, double width, double height, double size,
                                 Color color) {
    const TextFormat format{.font = QMGlobals::FONT_BALDER, .size = size, .color = color, .fit = TextFit::shrink};
    const auto line = add<TextField>(width, height, text, format);
    line->alignPivot();
    line->setPosition(centre.x, centre.y);
}

void PopupMyPrizesPrize::createCord() {
    AbstractPopup::createCord();
    _closeCord->setPosition(128, 164);
    addChild(_closeCord);
}

void PopupMyPrizesPrize::calculatePosition() {
    _maxY = QMScreenRes::SCREEN_CENTER_Y();
    _minY = _maxY - 20;
}

void PopupMyPrizesPrize::addListeners() {
    QMLogger::log(this, "ADD LISTENERS");
    dragBy(*this);
}

void PopupMyPrizesPrize::removeListeners() {
    QMLogger::log(this, "REMOVE LISTENERS");
}

}  // namespace qm
