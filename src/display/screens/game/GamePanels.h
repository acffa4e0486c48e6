#pragma once

#include "display/screens/game/GameNotices.h"
#include "display/screens/game/GamePlayerBar.h"
#include "display/screens/game/GamePrediction.h"
#include "display/screens/game/GamePrize.h"
#include "display/screens/game/GameQuestion.h"
#include "display/screens/game/GameQuestionAnswer.h"
#include "display/screens/game/GameResultsBar.h"
#include "display/screens/game/GameSewer.h"
#include "display/screens/game/GameVideo.h"
#include "display/screens/game/GameYearSphereHolder.h"

namespace qm {

/// Every panel of the game screen. Each is made once and serves the whole episode.
struct GamePanels {
    struct Step {
        std::string_view tag;  ///< For the trace; may be empty.
        std::function<void()> create;
    };

    /// The making of the panels, in pieces small enough for a frame each. `assets` must outlive the panels.
    std::vector<Step> creationSteps(const AssetStore& assets);

    /// All but the video, which is not on the display list; bottom to top.
    std::vector<Ref<DisplayObject>> inStackingOrder() const;

    Ref<GameTitle> titleStandBy;
    Ref<GameTitle> titleGetReady;
    Ref<GameTitle> titleMeetPlayers;
    Ref<GameTitle> titleTapToSwap;
    Ref<GameTitle> titleTapToCollect;
    Ref<GameTitle> titleGetReadyToOpen;
    Ref<GameTitle> titleWhoWillWin;
    Ref<GameTitle> titleWillSheWin;
    Ref<GameTitle> titleWillHeWin;

    Ref<GameAlert> howToWin;
    Ref<GameCategory> questionCategory;
    Ref<GameCategory> gameCategory;
    Ref<GameQuestion> multipleChoice;
    Ref<GameQuestion> trueFalse;
    Ref<GameAllPlay> allPlay;
    Ref<GameSinglePlay> singlePlay;
    Ref<GameTimer> gameTimer;
    Ref<GameTimesUp> questionTimesUp;
    Ref<GameTimesUp> gameTimesUp;
    Ref<GameQuestionAnswer> feedback;
    Ref<GamePlayerBar> playerBar;
    Ref<GameResultsBar> resultsBar;
    Ref<GameYearSphereShelf> shelf;
    Ref<GameYearSphereHolder> pickBoard;
    Ref<GamePrize> prize;
    Ref<GameSewer> sewer;
    Ref<GameTimeShift> timeShift;
    Ref<GameVideo> video;

private:
    void createTitles(const AssetStore& assets);
    void createPickBoard(const AssetStore& assets);
};

}  // namespace qm
