#include "display/screens/game/GamePanels.h"

#include "core/QMEpisode.h"
#include "core/QMScreenRes.h"

namespace qm {

std::vector<GamePanels::Step> GamePanels::creationSteps(const AssetStore& assets) {
    return {
        {"CREATE ALERTS", [&] { howToWin = make<GameAlert>("game_alert_how_to_win", assets); }},
        {"CREATE CATEGORIES",
         [&] {
             questionCategory = make<GameCategory>(assets);
             gameCategory = make<GameCategory>(assets);
         }},
        {"CREATE FEEDBACK", [&] { feedback = make<GameQuestionAnswer>(assets); }},
        {"CREATE GAMES",
         [&] {
             allPlay = make<GameAllPlay>(assets);
             singlePlay = make<GameSinglePlay>(assets);
         }},
        {"CREATE TIMER", [&] { gameTimer = make<GameTimer>(assets); }},
        {"CREATE PLAYER BAR", [&] { playerBar = make<GamePlayerBar>(assets); }},
        {"CREATE PRIZES", [&] { prize = make<GamePrize>(assets); }},
        {"CREATE QUESTION MC", [&] { multipleChoice = make<GameQuestion>(assets, true); }},
        {"CREATE QUESTIONS TF", [&] { trueFalse = make<GameQuestion>(assets, false); }},
        {"", [] {}},  // a frame's rest after the two largest panels
        {"CREATE RESULTS BAR", [&] { resultsBar = make<GameResultsBar>(assets); }},
        {"CREATE TIMES UP",
         [&] {
             questionTimesUp = make<GameTimesUp>(assets, GameTimesUp::Form::question);
             gameTimesUp = make<GameTimesUp>(assets, GameTimesUp::Form::game);
         }},
        {"CREATE TIME SHIFT", [&] { timeShift = make<GameTimeShift>(assets); }},
        {"CREATE YEAR SPHERE SHELF", [&] { shelf = make<GameYearSphereShelf>(assets); }},
        {"CREATE TITLES", [&] { createTitles(assets); }},
        {"CREATE VIDEO", [&] { video = make<GameVideo>(); }},
        {"CREATE YEAR SPHERE HOLDER", [&] { createPickBoard(assets); }},
        {"CREATE SEWER", [&] { sewer = make<GameSewer>(assets); }},
    };
}

std::vector<Ref<DisplayObject>> GamePanels::inStackingOrder() const {
    return {pickBoard,
            allPlay,
            singlePlay,
            titleGetReady,
            titleGetReadyToOpen,
            titleMeetPlayers,
            titleStandBy,
            titleTapToCollect,
            titleTapToSwap,
            titleWhoWillWin,
            titleWillHeWin,
            titleWillSheWin,
            questionCategory,
            gameCategory,
            howToWin,
            playerBar,
            resultsBar,
            multipleChoice,
            trueFalse,
            feedback,
            shelf,
            prize,
            gameTimer,
            questionTimesUp,
            gameTimesUp,
            sewer,
            timeShift};
}

void GamePanels::createTitles(const AssetStore& assets) {
    const auto titleAt = [&](double partOfHeight, std::string_view picture) {
        return make<GameTitle>(assets.texture(picture), GameTitle::POSITION_MANUAL,
                               partOfHeight * QMScreenRes::SCREEN_HEIGHT());
    };
    titleStandBy = make<GameTitle>(assets.texture("game_stand_by_title_text"));
    titleGetReady = titleAt(0.3, "game_get_ready_title_text");
    titleMeetPlayers = titleAt(0.3, "game_meet_players_title");
    titleTapToSwap = make<GameTitle>(assets.texture("year_sphere_tap_to_swap"), GameTitle::POSITION_TOP);
    titleTapToCollect = make<GameTitle>(assets.texture("year_sphere_tap_to_collect"), GameTitle::POSITION_TOP);
    titleGetReadyToOpen = titleAt(0.4, "year_sphere_get_ready");
    titleWhoWillWin = titleAt(0.3, "game_single_play_title_who_do_you_think_will_win");
    titleWillSheWin = titleAt(0.35, "game_single_play_title_text_she");
    titleWillHeWin = titleAt(0.35, "game_single_play_title_text_he");
}

void GamePanels::createPickBoard(const AssetStore& assets) {
    if (QMEpisode::inst().hasPyramid()) {
        pickBoard = make<GameYearSpherePyramid>(assets, shelf);
    } else {
        pickBoard = make<GameYearSphereTable>(assets, shelf);
    }
}

}  // namespace qm
