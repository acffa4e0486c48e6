/*
 * Lays out the closing scoreboard, with the studio contestants' seats above and the viewer's row
 * below, and turns the episode's totals into a ranking. The bar fills its seats from the episode
 * when it is built, but the totals stay at 0 until setFinalScore passes them on. Until then the
 * viewer's row can keep a running total through addScore, and the final total locks it against
 * further additions and restarts. showWinner ranks by what the seats and the row hold, not by the
 * episode, so the totals must be revealed before it is called.
 */
#include "display/screens/game/GameResultsBar.h"

#include "core/QMEpisode.h"
#include "core/QMLogger.h"
#include "core/QMScreenRes.h"
#include "platform/runtime/Text.h"
#include "sound/QMSound.h"

namespace qm {
namespace {

constexpr double BAR_WIDTH = 724;
constexpr Color GOLD = 0xf2b632;

// Within a contestant's seat.
constexpr Point PORTRAIT{-62, 0};
constexpr double PORTRAIT_WIDTH = 85;
constexpr Point NAME{45, -32};
constexpr double MAX_NAME_SCALE = 1.3;
constexpr Point SCORE{45, 6};
// Shared by the name plate, the score plate and the row of spheres, which starts from the plate's
// right edge.
constexpr double PLATE_WIDTH = 119;

}  // namespace

// The highlight, portrait and name plate are added without a picture, so that their place in the
// drawing order is settled before the setters fill them. The name label must follow its plate to
// lie in front of it.
GameResultsBarPlayer::GameResultsBarPlayer(const AssetStore& assets) {
    _highlight = addPicture(*this, {});
    addPicture(*this, assets.texture("player_bar_player_profile"), PORTRAIT, PORTRAIT_WIDTH);
    _profilePic = addPicture(*this, {}, PORTRAIT);
    _nameBG = addPicture(*this, {}, NAME);
    _name = addLabel(*this, {.centre = NAME, .width = PLATE_WIDTH, .height = 24, .size = 24});
    addPicture(*this, assets.texture("player_bar_player_results_logo"), SCORE, PLATE_WIDTH);
    _scoreLabel = addLabel(*this, {.centre = SCORE, .width = PLATE_WIDTH - 10, .height = 44, .size = 35});

    const auto icon = assets.texture("player_bar_player_year_sphere");
    const double iconWidth = icon.width() * 0.8;
    // Puts the first icon's right edge 3 inside the plate's. With icons 16 wide the plate ends at
    // 45 + 59.5 = 104.5, the first centre is 93.5, and the next lies 22 further left at 71.5.
    const double rightmost = SCORE.x + (PLATE_WIDTH - iconWidth) / 2 - 3;
    for (int index = 0; index < EpisodeContent::ROUNDS; ++index) {
        _spheres.push_back(addPicture(*this, icon, {rightmost - index * (iconWidth + 6), 39}, iconWidth));
    }
    setYearSpheres(0);

    // Clear of the name and the total, which it must not hide.
    _winnerBadge = addPicture(*this, assets.texture("player_bar_player_points_studio_winner"), {SCORE.x, -70});
    _winnerBadge->setVisible(false);
}

void GameResultsBarPlayer::setName(const std::string& name) {
    QMLogger::log(this, "SETTING PLAYER NAME:", name);
    _name->setText(upperCase(name));
    enlargeToFit(*_name, MAX_NAME_SCALE);
}

void GameResultsBarPlayer::setProfilePic(const Texture& picture) {
    setPicture(*_profilePic, picture, PORTRAIT_WIDTH);
}

void GameResultsBarPlayer::setHighlight(const Texture& picture) {
    setPicture(*_highlight, picture, 226);
}

void GameResultsBarPlayer::setNameBG(const Texture& picture) {
    setPicture(*_nameBG, picture, PLATE_WIDTH);
}

// Icons were stored from right to left, so a count of 2 shows the two rightmost. A count of 0 or
// less hides them all, and one above ROUNDS shows them all.
void GameResultsBarPlayer::setYearSpheres(int count) {
    for (int index = 0; const auto& sphere : _spheres) {
        sphere->setVisible(index++ < count);
    }
}

// The score is stored at once and just the label fades in, so showWinner can rank the seats while
// the fade still runs.
void GameResultsBarPlayer::setFinalScore(int score) {
    _score = score;
    _scoreLabel->setText(std::to_string(score));
    _scoreLabel->stopTweens();
    _scoreLabel->setAlpha(0);
    tween(_scoreLabel).alpha(1).over(0.5s).ease(Ease::quadInOut);
}

GameResultsBarContestant::GameResultsBarContestant(const AssetStore& assets) {
    addPicture(*this, assets.texture("game_question_answer_panel_bg"))->setSize(BAR_WIDTH, HEIGHT);
    addPicture(*this, assets.texture("player_bar_results_short_strings"), {0, -HEIGHT / 2 + 16});
    _instructions = addPicture(*this, assets.texture("player_bar_results_instructions"));

    _row = add<Sprite>();
    addPicture(*_row, assets.texture("player_bar_player_profile_pic"), {-278, -10}, 100);
    addLabel(*_row, {.centre = {-278, 60}, .width = 100, .height = 44, .size = 35}, "You");
    _scoreLabel =
        addLabel(*_row, {.centre = {56, 4}, .width = 520, .height = 160, .size = 120, .color = GOLD}, "00000");
    _row->setVisible(false);
}

// The lock is set on both paths. A running count is replaced by one from the value now on view to
// the final total.
void GameResultsBarContestant::setFinalScore(int score, bool animate) {
    QMLogger::log(this, "FINAL SCORE:", score);
    _isFinal = true;
    if (animate) {
        countTo(score);
        QMSound::inst().playSFX(QMSound::SFX_YEAR_SPHERE_ADD_UP);
    } else {
        jumpTo(score);
    }
}

void GameResultsBarContestant::addScore(int score) {
    if (!_isFinal) {
        // Adds to the target, not to the value on view, so a sphere opened during a count loses
        // nothing: with 40 showing on the way to 100, another 50 counts on to 150, not to 90.
        countTo(_targetScore + score);
    }
}

void GameResultsBarContestant::restartCount() {
    // While the instructions are still up there is no total to reset, and jumpTo would replace
    // them with a 0.
    if (!_isFinal && _row->isVisible()) {
        jumpTo(0);
    }
}

void GameResultsBarContestant::setPosition(int position) {
    constexpr std::array PLACES{"YOU CAME 1ST", "YOU CAME 2ND", "YOU CAME 3RD", "YOU CAME 4TH"};
    // A count still running would write its number over the place on its next update.
    stopTweens();
    _scoreLabel->setFontSize(80);
    // Position 2 reads the entry at index 1, "YOU CAME 2ND". A position outside 1 to 4 leaves the
    // total's text in the smaller type.
    if (position >= 1 && position <= std::ssize(PLACES)) {
        _scoreLabel->setText(PLACES[position - 1]);
    }
}

void GameResultsBarContestant::countTo(int target) {
    showScore();
    _targetScore = target;
    stopTweens();
    // The tween drives _score as a double from wherever it stands, and score() cuts the fraction
    // off for display.
    tween().value(_score, target).over(1s).ease(Ease::quadOut).onUpdate([this] { showScore(); });
}

void GameResultsBarContestant::jumpTo(int target) {
    // Stopped before the assignment, or a running count would move _score away from the new value
    // again.
    stopTweens();
    _score = _targetScore = target;
    showScore();
}

void GameResultsBarContestant::showScore() {
    _instructions->setVisible(false);
    _row->setVisible(true);
    _scoreLabel->setText(std::to_string(score()));
}

GameResultsBar::GameResultsBar(const AssetStore& assets) {
    constexpr double SEAT_SPACING = 232;
    constexpr double OVERLAP = 20;

    // The bar is placed by its bottom edge.
    const auto panel = addPicture(*this, assets.texture("player_bar_background"), {}, BAR_WIDTH);
    // The origin is the bar's bottom edge, so y is negative upwards. The viewer's row spans -200
    // to 0, and the panel's lower edge comes to -180, 20 behind the row's top. A panel 300 high is
    // therefore centred at -330.
    panel->setY(-GameResultsBarContestant::HEIGHT + OVERLAP - panel->height() / 2);
    add<BoardStrings>(assets)->hang(*panel);
    _viewer = add<GameResultsBarContestant>(assets);
    _viewer->setY(-GameResultsBarContestant::HEIGHT / 2);
    for (int contestant = 0; contestant < PlayerModel::STUDIO_PLAYERS; ++contestant) {
        _seats[contestant] = createSeat(assets, contestant);
        // Contestants 0, 1 and 2 land at x = -232, 0 and 232.
        _seats[contestant]->setPosition((contestant - 1) * SEAT_SPACING, panel->y());
    }
    align();
    _endY = byScreenHeight(0.65, 0.675, 0.7) * QMScreenRes::SCREEN_HEIGHT();
}

// Takes a contestant counted from 0, while player pictures and texture names count from 1:
// contestant 0 gets "player_bar_player_highlight_1".
Ref<GameResultsBarPlayer> GameResultsBar::createSeat(const AssetStore& assets, int contestant) {
    const auto& episode = QMEpisode::inst();
    const int number = contestant + 1;
    auto seat = add<GameResultsBarPlayer>(assets);
    seat->setName(episode.players()[contestant].name());
    seat->setProfilePic(episode.getPlayerTexture(number));
    seat->setHighlight(assets.texture(fmt::format("player_bar_player_highlight_{}", number)));
    seat->setNameBG(assets.texture(fmt::format("player_bar_player_name_{}", number)));
    seat->setYearSpheres(episode.countTotalYearSphere(contestant));
    return seat;
}

void GameResultsBar::setFinalScore(int id, bool animate) {
    const auto& episode = QMEpisode::inst();
    for (int contestant = 0; contestant < PlayerModel::STUDIO_PLAYERS; ++contestant) {
        // Ids count from 1, so id 2 reveals _seats[1].
        if (id == EVERYONE || id == contestant + 1) {
            _seats[contestant]->setFinalScore(episode.finalScore(contestant));
        }
    }
    if (id == EVERYONE || id == PlayerModel::PLAYER_CONTESTANT + 1) {
        // The viewer's total jumps just when everyone is revealed with animate off. Asked for
        // alone, it counts up whatever animate says.
        _viewer->setFinalScore(episode.finalScore(PlayerModel::PLAYER_CONTESTANT), animate || id != EVERYONE);
    }
}

void GameResultsBar::showWinner() {
    const int total = _viewer->targetScore();
    // Counts strictly higher totals, so a tie gives the viewer the better place: 300 against 400,
    // 300 and 200 has one seat ahead and comes 2nd. The target is compared because the count on
    // view may still be running.
    const auto ahead = std::ranges::count_if(_seats, [&](const auto& seat) { return seat->score() > total; });
    const int position = 1 + static_cast<int>(ahead);
    // Looks at the studio seats alone, so one of them gets the badge even if the viewer has more.
    // Among equal totals the lowest seat wins.
    auto& best = **std::ranges::max_element(_seats, {}, &GameResultsBarPlayer::score);
    QMLogger::log(this, "CONTESTANT SCORE:", total);
    QMLogger::log(this, "CONTESTANT POSITION:", position);
    QMLogger::log(this, "BEST SCORE:", best.score());

    QMEpisode::inst().setFinalPosition(position);
    best.setAsStudioWinner();
    _viewer->setPosition(position);
}

}  // namespace qm
