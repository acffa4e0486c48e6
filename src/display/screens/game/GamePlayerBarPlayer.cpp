/*
 * Draws one seat in layers: a silhouette and a logo that are there from the start, and an identity
 * group and a highlight that fade in over them. The constructor leaves several pictures without a
 * texture, so the setters must supply name, portrait, highlight and markers before the seat is
 * revealed. Answers and results share one badge, and the latest call decides what it shows. The
 * point total is stored apart from the markers and outlives their hiding.
 */
#include "display/screens/game/GamePlayerBarPlayer.h"

#include "core/QMLogger.h"
#include "platform/runtime/Text.h"

namespace qm {
namespace {

constexpr Point PORTRAIT{-56, 0};
constexpr double PORTRAIT_WIDTH = 75;
constexpr Point NAME{41, -26};
constexpr double MAX_NAME_SCALE = 1.5;
constexpr Point BADGE{41, 16};
constexpr Point FIRST_MARKER{66, 74};

constexpr std::array ANSWERS_WITH_BADGES{QuestionModel::ANSWER_A, QuestionModel::ANSWER_B, QuestionModel::ANSWER_C,
                                         QuestionModel::ANSWER_TRUE, QuestionModel::ANSWER_FALSE};

// In the order of GamePlayerBarPlayer::Result.
constexpr std::array RESULT_BADGES{"player_bar_player_points_winner", "player_bar_player_points_studio_winner",
                                   "player_bar_player_points_tie_breaker"};

// The alpha goes to 0 as well, so that a later fade to 1 starts from nothing.
void conceal(DisplayObject& object) {
    object.setAlpha(0);
    object.setVisible(false);
}

/// Takes over from the fade before it, even one that has not begun.
void fade(DisplayObject& object, double alpha, Seconds time) {
    // A reveal followed at once by removeHighlight would otherwise leave two tweens pulling the
    // same alpha in opposite directions.
    object.stopTweens();
    object.tween().autoAlpha(alpha).over(time).ease(Ease::quadInOut);
}

}  // namespace

GamePlayerBarPlayer::GamePlayerBarPlayer(const AssetStore& assets) : _assets(assets) {
    _highlight = addPicture(*this, {});
    conceal(*_highlight);
    addPicture(*this, assets.texture("player_bar_player_background"))->setAlpha(0.5);
    addPicture(*this, assets.texture("player_bar_player_logo"), BADGE);
    addPicture(*this, assets.texture("player_bar_player_profile"), PORTRAIT, PORTRAIT_WIDTH);

    _identity = add<Sprite>();
    _profilePic = addPicture(*_identity, {}, PORTRAIT);
    _nameBG = addPicture(*_identity, {}, NAME);
    _name = addLabel(*_identity, {.centre = NAME, .width = 102, .height = 20, .size = 18});
    conceal(*_identity);

    _badge = addPicture(*this, {}, BADGE);
    // The markers have neither texture nor place until setPointMarker is called. They must exist
    // before hidePoints, which goes through the whole array.
    std::ranges::generate(_markers, [this] { return add<Image>(); });
    hidePoints();

    _sphereCount = add<Sprite>();
    _sphereCount->setY(76);
    addPicture(*_sphereCount, assets.texture("player_bar_year_sphere_count"));
    _sphereNumber = addLabel(*_sphereCount, {.centre = {24, -2}, .width = 60, .height = 44, .size = 34}, "0");
    hideYearSpheres();
}

// The name is kept as given and only the label is in capitals. The text has to be set before the
// label is enlarged, since the scale depends on how wide that text is.
void GamePlayerBarPlayer::setName(const std::string& name) {
    QMLogger::log(this, "SETTING PLAYER NAME:", name);
    _playerName = name;
    _name->setText(upperCase(name));
    enlargeToFit(*_name, MAX_NAME_SCALE);
}

void GamePlayerBarPlayer::setProfilePic(const Texture& picture) {
    setPicture(*_profilePic, picture, PORTRAIT_WIDTH);
}

// Marker 0 is the rightmost. With a spacing of 44 the four stand at x = 66, 22, -22 and -66,
// evenly about the seat's middle.
void GamePlayerBarPlayer::setPointMarker(const Texture& picture, double spacing) {
    for (int index = 0; index < MARKERS; ++index) {
        setPicture(*_markers[index], picture);
        _markers[index]->setPosition(FIRST_MARKER.x - index * spacing, FIRST_MARKER.y);
    }
}

// `time` governs the portrait and the name; the highlight takes half a second whatever is passed.
void GamePlayerBarPlayer::reveal(Seconds time) {
    showHighlight();
    fade(*_identity, 1, time);
}

void GamePlayerBarPlayer::showHighlight() {
    fade(*_highlight, 1, 0.5s);
}

void GamePlayerBarPlayer::removeHighlight(Seconds time) {
    fade(*_highlight, 0, time);
}

// The code completes the texture's name, so it is checked against the list before any lookup. An
// empty or unlisted code hides the badge, which also removes an earlier answer or result.
void GamePlayerBarPlayer::showAnswer(const AnswerCode& code) {
    if (code && std::ranges::count(ANSWERS_WITH_BADGES, *code) > 0) {
        showBadge("player_bar_" + *code);
    } else {
        hideAnswer();
    }
}

// The enum's value is the index into RESULT_BADGES. A new Result without an entry there makes `at`
// throw.
void GamePlayerBarPlayer::showResult(Result result) {
    showBadge(RESULT_BADGES.at(static_cast<std::size_t>(result)));
}

void GamePlayerBarPlayer::showBadge(std::string_view picture) {
    setPicture(*_badge, _assets.texture(picture));
    _badge->setVisible(true);
}

// Two points light markers 0 and 1, the two on the right. Above four, every marker is lit and the
// full number is still stored; at zero none is.
void GamePlayerBarPlayer::setPoints(int points, bool show) {
    QMLogger::log(this, "ADD POINT:", _name->text());
    _totalPoints = points;
    for (int index = 0; index < MARKERS; ++index) {
        _markers[index]->setVisible(show && index < points);
    }
}

void GamePlayerBarPlayer::hidePoints() {
    for (const auto& marker : _markers) {
        marker->setVisible(false);
    }
}

void GamePlayerBarPlayer::setYearSpheres(int count) {
    _sphereNumber->setText(std::to_string(count));
    _sphereCount->setVisible(true);
}

}  // namespace qm
