#pragma once

#include "display/screens/AbstractScreen.h"
#include "display/screens/game/GameState.h"

namespace qm {

class GamePrediction;
class GameQuestion;
class GameTimer;
class IGameComponent;
class IGameQuestion;
struct GamePanels;

/// The play-along. The sync controller hands it each timed event of the programme as a state and an id; it swaps
/// the last state's panels for the new one's, runs the countdown, and at the end leads to the prize or the sewer.
class ScreenGame : public AbstractScreen {
public:
    static constexpr std::string_view CLASS_ID = "game";

    using enum GameState;

    ScreenGame();
    ~ScreenGame() override;

    /// Also false while the game's set is known to be damaged, which counts as missing.
    bool canLoad() const override;
    void show() override;
    Seconds hide() override;

protected:
    void getAssets() override;
    void init() override;
    void addChildren() override;
    void addListeners() override;
    void removeListeners() override;
    void destroy() override;
    bool canSetState(std::string_view state, std::string_view id) override;
    void updateState() override;

private:
    /// The question or game that was put to the viewer last. A jump in the programme can bring the answer state
    /// of a different one.
    struct Asked {
        IGameQuestion* panel = nullptr;
        StateType type = StateType::TYPE_DEFAULT;
        int number = 0;
    };

    void useGameAssets();
    void enter(GameState state, int number);

    void introducePlayer();
    void showAbovePlayers(IGameComponent& notice);

    void showCategory(int number);
    void showQuestion(GameQuestion& question);
    void showPlayerAnswer();
    void showQuestionAnswer();
    void showQuestionPoints();
    void showQuestionBoard(int number = -1);
    void showEveryonesAnswers();
    void showRoundTotal();

    void showYearSphereWinner();
    void showYearSphereChoice();
    void announceSphereWinners();

    void showVideo();
    void showGameCategory();
    void showAllPlay();
    void showAllPlayTimesUp();
    void showAllPlayAnswer();
    void showSinglePlay();
    void showSinglePlayTimesUp();
    void showSinglePlayAnswer();
    void startGame(GamePrediction& panel, GameState timesUp);
    void showClosedGame(GamePrediction& panel);
    void showGameTimesUp(GameState state);

    void showResultsGetReady();
    void showResults(int number);
    void showFinalResults();
    void showPrize();
    void endEpisode();
    void showSewer();
    void showTimeShift();

    /// Starts the countdown, which ends in the state `timesUp`.
    void ask(IGameQuestion& panel, GameTimer& timer, GameState timesUp);
    void tick();
    bool isCurrentQuestionOnAir() const;
    void saveAnswer();

    std::unique_ptr<GamePanels> _panels;
    Asked _currentQuestion;
    Handle _questionTimer;
    GameTimer* _currentTimer = nullptr;
    std::string_view _timerCompleteState;
    int _timerSeconds = 0;  ///< What the next tick shows.
    Handle _losingVideoEnd;
    Handle _nextTimeDelay;
    bool _nextTimePopup = false;  ///< The notice that ends a lost episode has been opened.
};

}  // namespace qm
