/*
 * Builds a row of seats from the episode's players, then copies the episode's answers, points and
 * spheres into them on request. The seats hold the state that the steps share: setPlayerPoints
 * stores a total in each seat and showResults reads the totals back, so the points must be set
 * before the result is asked for. showWinner takes its winners straight from the episode instead.
 * Both end in announce, whose picture and message stay up until reset.
 */
#include "display/screens/game/GamePlayerBar.h"

#include <fmt/format.h>

#include "core/QMEpisode.h"
#include "core/QMLogger.h"
#include "core/QMScreenRes.h"
#include "display/screens/game/GameLines.h"
#include "sound/QMSound.h"

namespace qm {

// The store is kept by reference and announce looks up textures in it later, so it must outlive
// the bar. Names and portraits are read from the episode once, here, so the episode has to be
// ready first.
GamePlayerBar::GamePlayerBar(const AssetStore& assets) : _assets(assets) {
    constexpr double SEAT_SPACING = 222;
    const auto background = addPicture(*this, assets.texture("player_bar_background"));
    for (int player = 0; player < PlayerModel::ALL_PLAYERS; ++player) {
        _seats[player] = createSeat(player);
        // Seat 0 lands at -1.5 * 222 = -333 and seat 3 at 333, which centres a row of four on the
        // bar.
        _seats[player]->setX((player - 1.5) * SEAT_SPACING);
    }
    // showPlayer introduces seats 0 to 2 by number. The viewer has no such turn and is revealed
    // from the start.
    viewer().reveal();

    _announcement = add<Sprite>();
    _heading = addPicture(*_announcement, {}, {0, -186});
    _message =
        addLabel(*_announcement, {.centre = {0, -112}, .width = background->width() - 100, .height = 60, .size = 35});
    _announcement->setVisible(false);
    align();
}

// Textures are numbered from 1 but players from 0, so player 0 gets player_bar_player_highlight_1.
// Without a pyramid, a contestant's marker name also ends in "_other"; the viewer's stays plain.
Ref<GamePlayerBarPlayer> GamePlayerBar::createSeat(int player) {
    const auto& episode = QMEpisode::inst();
    const int number = player + 1;
    const bool isViewer = player == PlayerModel::PLAYER_CONTESTANT;
    const bool earlyMarkers = !isViewer && !episode.hasPyramid();

    auto seat = add<Seat>(_assets);
    seat->setName(episode.players()[player].name());
    seat->setProfilePic(isViewer ? _assets.texture("player_bar_player_profile_pic") : episode.getPlayerTexture(number));
    seat->setHighlight(_assets.texture(fmt::format("player_bar_player_highlight_{}", number)));
    seat->setNameBG(_assets.texture(fmt::format("player_bar_player_name_{}", number)));
    seat->setPointMarker(
        _assets.texture(fmt::format("player_bar_points_player_{}{}", number, earlyMarkers ? "_other" : "")));
    return seat;
}

void GamePlayerBar::show(GameState state) {
    dropTo((state == GameState::STATE_PLAYER_BAR_START ? 0.65 : 0.75) * QMScreenRes::SCREEN_HEIGHT());
}

void GamePlayerBar::showInCenter() {
    dropTo(QMScreenRes::SCREEN_CENTER_Y());
}

// The seats keep their point totals, because hiding the markers leaves the count alone.
void GamePlayerBar::reset() {
    _announcement->setVisible(false);
    removeHighlights(1s);
    hidePlayerAnswers();
    hidePlayerPoints();
    std::ranges::for_each(_seats, &Seat::hideYearSpheres);
}

// "playerbarstart2" is cut to "2", and '2' - '1' gives seat 1. Comparing with the three digits
// first keeps the index in range, so an empty id or "4" shows everyone. The old highlights go out
// before the new seat is revealed; the other way round, its own light would be put out too.
void GamePlayerBar::showPlayer(std::string_view id) {
    if (const auto prefix = nameOf(GameState::STATE_PLAYER_BAR_START); id.starts_with(prefix)) {
        id.remove_prefix(prefix.size());
    }
    if (id == "1" || id == "2" || id == "3") {
        removeHighlights(1s);
        _seats[id.front() - '1']->reveal();
    } else {
        showAllSeats();
    }
}

void GamePlayerBar::setPlayerAnswer() {
    showAllSeats();
    viewer().showAnswer(QMEpisode::inst().getPlayerAnswer());
}

void GamePlayerBar::setPlayersAnswers() {
    showAllSeats();
    const QuestionModel* question = QMEpisode::inst().getQuestion();
    for (int contestant = 0; contestant < PlayerModel::STUDIO_PLAYERS; ++contestant) {
        // Without a question the code is empty, which makes the seat hide its badge instead of
        // leaving an earlier answer up.
        const auto code = question != nullptr ? question->convertAnswer(contestant) : std::nullopt;
        QMLogger::log(this, "ANSWER:", code);
        _seats[contestant]->showAnswer(code);
    }
}

void GamePlayerBar::hidePlayerAnswers() {
    std::ranges::for_each(contestants(), &Seat::hideAnswer);
}

void GamePlayerBar::setPlayerPoints(bool show) {
    showAllSeats();
    const auto points = QMEpisode::inst().getRoundPoints();
    QMLogger::log(this, "ROUND POINTS:", fmt::format("[{}]", fmt::join(points, ",")));
    for (int player = 0; player < PlayerModel::ALL_PLAYERS; ++player) {
        _seats[player]->setPoints(points[player], show);
    }
}

void GamePlayerBar::hidePlayerPoints() {
    std::ranges::for_each(_seats, &Seat::hidePoints);
}

void GamePlayerBar::showResults() {
    showAllSeats();
    // Only some seats get a result badge below. The others would go on showing their answers if
    // these were not cleared first.
    std::ranges::for_each(_seats, &Seat::hideAnswer);

    PlayerPoints points{};
    std::ranges::transform(_seats, points.begin(), &Seat::totalPoints);
    const auto leaders = lines::leaders(points);
    const int top = points[leaders.front()];
    QMLogger::log(this, "TOTAL PTS:", top);

    const bool studioTie = leaders.size() > 1;
    if (studioTie) {
        for (const int leader : leaders) {
            _seats[leader]->showResult(Seat::RESULT_TIE_BREAKER);
        }
    } else {
        // The viewer wins on equal points too: with a sole leader on 3, a viewer on 3 passes the
        // test and both seats are marked.
        markWinners(leaders, viewer().totalPoints() >= top);
    }
    announce(studioTie ? "player_bar_feedback_tie_breaker" : "player_bar_feedback_results",
             lines::roundResult(points, QMEpisode::inst().players()));
    QMSound::inst().playSFX(QMSound::SFX_SHOW_WINNER);
}

void GamePlayerBar::showWinner() {
    showAllSeats();
    const auto& episode = QMEpisode::inst();
    const auto winners = episode.getRoundWinners();
    const bool viewerWon = episode.canPlayerChooseYearSphere();
    markWinners(winners, viewerWon);
    announce(viewerWon ? "player_bar_feedback_won" : "player_bar_feedback_unlucky",
             lines::yearSphereResult(winners, viewerWon, episode.players()));
    QMSound::inst().playSFX(viewerWon ? QMSound::SFX_YEAR_SPHERE_WINNER_YES : QMSound::SFX_YEAR_SPHERE_WINNER_NO);
}

void GamePlayerBar::setYearSpheres() {
    for (int player = 0; player < PlayerModel::ALL_PLAYERS; ++player) {
        _seats[player]->setYearSpheres(QMEpisode::inst().countYearSphere(player));
    }
}

// Even with no fade time, reveal starts a half-second fade-in of the highlight. The call after the
// loop replaces that fade on the contestants' seats, so it must come last; the viewer's seat stays
// lit.
void GamePlayerBar::showAllSeats() {
    for (const auto& seat : _seats) {
        seat->reveal(0s);
    }
    removeHighlights(0.1s);
}

void GamePlayerBar::removeHighlights(Seconds time) {
    for (const auto& seat : contestants()) {
        seat->removeHighlight(time);
    }
}

// When the viewer wins, the contestants in `winners` become studio winners and the viewer takes
// the winner's badge. Otherwise they take that badge themselves and the viewer's is hidden.
// Contestants outside `winners` keep whatever badge they had.
void GamePlayerBar::markWinners(std::span<const int> winners, bool viewerWon) {
    for (const int winner : winners) {
        _seats[winner]->showResult(viewerWon ? Seat::RESULT_STUDIO_WINNER : Seat::RESULT_WINNER);
    }
    if (viewerWon) {
        viewer().showResult(Seat::RESULT_WINNER);
    } else {
        viewer().hideAnswer();
    }
}

void GamePlayerBar::announce(std::string_view heading, std::string_view message) {
    setPicture(*_heading, _assets.texture(heading));
    _message->setText(message);
    _announcement->setVisible(true);
}

}  // namespace qm
