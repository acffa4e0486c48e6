#include "display/screens/game/GameNotices.h"

#include "core/QMEpisode.h"
#include "core/QMLogger.h"
#include "core/QMScreenRes.h"
#include "display/components/SyncSpinner.h"
#include "platform/runtime/Text.h"

namespace qm {
namespace {

constexpr std::string_view DEFAULT_PERIOD = "game_category_03";

struct Period {
    std::string_view name;
    std::string_view picture;
};

constexpr auto PERIODS = std::to_array<Period>({
    {"egyptians", "game_category_01"},
    {"ww1", "game_category_02"},
    {"vikings", "game_category_03"},
    {"victorians", "game_category_04"},
    {"pirates", "game_category_05"},
    {"romans", "game_category_06"},
    {"stuarts", "game_category_07"},
    {"georgians", "game_category_08"},
    {"tudors", "game_category_09"},
    {"middleages", "game_category_10"},
    {"knights", "game_category_11"},
    {"greeks", "game_category_12"},
    {"stoneage", "game_category_13"},
});

double titleHeight(GameTitle::Position position, double pictureHeight, double manual) {
    switch (position) {
        case GameTitle::POSITION_TOP: return pictureHeight / 2 + 10;
        case GameTitle::POSITION_CENTER: return byScreenHeight(0.4, 0.45, 0.5) * QMScreenRes::SCREEN_HEIGHT();
        case GameTitle::POSITION_BOTTOM: return 0.8 * QMScreenRes::SCREEN_HEIGHT();
        case GameTitle::POSITION_MANUAL: break;
    }
    return manual;
}

double hangingHeight() {
    return 0.375 * QMScreenRes::SCREEN_HEIGHT();
}

}  // namespace

GameTitle::GameTitle(const Texture& picture, Position position, double y) {
    addPicture(*this, picture);
    setTouchable(false);
    flatten();
    align();
    _endY = titleHeight(position, picture.height(), y);
}

GameAlert::GameAlert(std::string_view picture, const AssetStore& assets) {
    const auto board = addPicture(*this, assets.texture(picture));
    board->setScale(byScreenHeight(1.0, 0.96, 0.84));  // clear of the player bar
    add<BoardStrings>(assets)->hang(*board);
    flatten();
    align();
    _endY = hangingHeight();
    _hideY = _startY;
}

GameCategory::GameCategory(const AssetStore& assets)
    : _assets(assets), _board(add<Image>()), _strings(add<BoardStrings>(assets)) {
    setQuestion();
    flatten();
    align();
    _endY = hangingHeight();
    _hideY = _startY;
}

void GameCategory::setQuestion(int number) {
    auto category = QMEpisode::inst().category();
    if (category.empty()) {
        category = QMEpisode::inst().getQuestionCategory(number);
    }
    QMLogger::log(this, "CATEGORY ID:", category.empty() ? "none" : category);
    const auto period = std::ranges::find(PERIODS, lowerCase(category), &Period::name);
    setBoard(_assets.texture(period == PERIODS.end() ? DEFAULT_PERIOD : period->picture), 631, 386.5);
}

void GameCategory::setGame(std::string_view category) {
    const auto name = fmt::format("CategoryGame-{}ep{}", category.empty() ? "G1" : upperCase(category),
                                  QMEpisode::episodeID().value_or(""));
    const auto picture = QMEpisode::assets().findTexture(name);
    setBoard(picture ? picture : _assets.texture(DEFAULT_PERIOD), 512, 367);
}

void GameCategory::setBoard(const Texture& picture, double width, double height) {
    setPicture(*_board, picture);
    _board->setSize(width, height);
    _strings->hang(*_board);
}

GameTimesUp::GameTimesUp(const AssetStore& assets, Form form) {
    if (form == Form::question) {
        createQuestionForm(assets);
    } else {
        createGameForm(assets);
    }
    setRotation(BOARD_TILT);
    flatten();
}

void GameTimesUp::createQuestionForm(const AssetStore& assets) {
    const auto board = addPicture(*this, assets.texture("game_question_title_panel_bg"));
    addLabel(*this, {.width = board->width(), .height = board->height(), .size = 80}, "Time's Up!");
    align();
    _endY = 0.75 * QMScreenRes::SCREEN_HEIGHT() - 110;
}

void GameTimesUp::createGameForm(const AssetStore& assets) {
    const auto board = addPicture(*this, assets.texture("game_answer_feedback"));
    addPicture(*this, assets.texture("game_all_play_text_times_up"), {0, -23});
    add<BoardStrings>(assets)->hang(*board);
    _line = addLabel(*this, {.centre = {0, 34}, .width = board->width() - 100, .height = 52, .size = 40});
    align();
    _endY = byScreenHeight(-20, -50, -80) - localBounds().y;
    _hideY = _startY;
}

void GameTimesUp::setText(GameState state) {
    using enum GameState;
    if (!_line) {
        return;
    }
    const bool allPlay =
        state == STATE_GAME_ALL_PLAY || state == STATE_GAME_ALL_PLAY_TIMES_UP || state == STATE_GAME_ALL_PLAY_ANSWER;
    _line->setText(allPlay ? "Let's see who wins"
                           : fmt::format("Let's see if {} wins", QMEpisode::inst().getGamePlayerName()));
    QMLogger::log(this, "QUESTION TITLE:", _line->text());
}

GameTimeShift::GameTimeShift(const AssetStore& assets) {
    addPicture(*this, assets.texture("game_timeshift_message"), {0, 80});
    _spinner = add<SyncSpinner>();
    _spinner->setY(-70);
    align();
    _endY = 0.4 * QMScreenRes::SCREEN_HEIGHT();
}

void GameTimeShift::show(GameState state) {
    _spinner->showTimeShift();
    AbstractGameComponent::show(state);
}

void GameTimeShift::hideComplete() {
    AbstractGameComponent::hideComplete();
    _spinner->stop();
}

}  // namespace qm
