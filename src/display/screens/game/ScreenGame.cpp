#include "display/screens/game/ScreenGame.h"

#include "assets/GameAssets.h"
#include "core/QMAnalytics.h"
#include "core/QMEpisode.h"
#include "core/QMLogger.h"
#include "core/QMScreenManager.h"
#include "core/QMScreenRes.h"
#include "display/popups/ScheduleNotices.h"
#include "display/popups/UpdatePopups.h"
#include "display/screens/ScreenBackground.h"
#include "display/screens/ScreenHome.h"
#include "display/screens/game/GamePanels.h"
#include "display/screens/prizes/ScreenMyPrizes.h"
#include "display/ui/QMUI.h"
#include "platform/runtime/Text.h"
#include "sound/QMSound.h"

namespace qm {
namespace {

constexpr Seconds TIME_SHIFT_LOCK = 4s;

QMEpisode& episode() {
    return QMEpisode::inst();
}

void play(std::string_view sound) {
    QMSound::inst().playSFX(sound);
}

std::string_view backgroundOf(GameState state) {
    using enum GameState;
    const bool atPickBoard =
        state == STATE_QUESTION_POINTS_TOTAL || state == STATE_YEAR_SPHERE_WINNER || state == STATE_YEAR_SPHERE_CHOOSE;
    return atPickBoard ? ScreenBackground::STATE_GAME_YEAR_SPHERE : ScreenBackground::STATE_GAME;
}

QMAnalytics::Labels roundLabels(const char* key, const std::string& stateID) {
    return {{QMAnalytics::LABEL_EPISODE_ID, QMEpisode::episodeID()},
            {QMAnalytics::LABEL_ROUND_ID, episode().roundID()},
            {key, stateID}};
}

}  // namespace

ScreenGame::ScreenGame() : AbstractScreen(CLASS_ID), _panels(std::make_unique<GamePanels>()) {
    QMUI::inst().setState(QMUI::STATE_GAME);
    QMScreenManager::bg().setState(ScreenBackground::STATE_GAME);
}

ScreenGame::~ScreenGame() = default;

bool ScreenGame::canLoad() const {
    return AbstractScreen::canLoad() && !GameAssets::inst().isDamaged();
}

void ScreenGame::getAssets() {
    QMLogger::log(this, "GET ASSETS:", QMGlobals::SCALE_FACTOR());
    auto& store = GameAssets::inst();
    // Before the test of isLoaded: a damaged set whose files have changed since is let go, to load anew.
    store.init();
    if (store.isLoaded()) {
        useGameAssets();
    } else {
        listenOnce(store, Event::COMPLETE, [this] {
            QMLogger::log(this, "ASSET LOAD COMPLETE");
            useGameAssets();
        });
    }
}

void ScreenGame::useGameAssets() {
    auto& store = GameAssets::inst();
    if (!store.isDamaged()) {
        useSharedAssets(store.assets());
        return;
    }
    // As for a missing set, except that this screen has been asked for already: it gives way to the home menu.
    QMScreenManager::inst().whenNoScreenPending(*this, [] {
        QMScreenManager::inst().showScreen<ScreenHome>();
        QMScreenManager::inst().showPopup<PopupErrorGlobalMissing>();
    });
}

void ScreenGame::init() {
    QMLogger::log(this, "INIT");
    int frame = 0;
    for (const auto& step : _panels->creationSteps(*_assets)) {
        afterFrames(++frame, [this, step] {
            if (!step.tag.empty()) {
                QMLogger::log(this, step.tag);
            }
            step.create();
        });
    }
    afterFrames(++frame, [this] { initalised(); });
}

void ScreenGame::addChildren() {
    for (const auto& panel : _panels->inStackingOrder()) {
        addChild(panel);
    }
}

void ScreenGame::addListeners() {
    QMLogger::log(this, "ADD LISTENERS");
    listen(*_panels->shelf, GameYearSphereShelf::YEAR_SPHERE_OPENED, [this](Event& event) {
        _panels->resultsBar->yearSphereOpened(event.data<GameYearSphereShelf::Opened>()->score);
    });
}

void ScreenGame::removeListeners() {
    QMLogger::log(this, "REMOVE LISTENERS");
    _questionTimer.cancel();
    _losingVideoEnd.cancel();
    _nextTimeDelay.cancel();
}

void ScreenGame::show() {
    QMLogger::log(this, "SHOW");
    QMUI::inst().show();
    if (_state.empty()) {
        setState(nameOf(STATE_START_SCREEN));
    } else {
        updateState();
    }
    QMAnalytics::inst().logEvent(QMAnalytics::PAGE_GAME, {}, {{QMAnalytics::LABEL_EPISODE_ID, QMEpisode::episodeID()}});
}

Seconds ScreenGame::hide() {
    QMLogger::log(this, "HIDE");
    activeComponents().hideAll();
    _state.clear();
    return 1s;
}

void ScreenGame::destroy() {
    QMLogger::log(this, "DESTROY");
    if (_panels->video) {
        _panels->video->dispose();
    }
    _currentQuestion = {};
    *_panels = {};
}

bool ScreenGame::canSetState(std::string_view state, std::string_view /*id*/) {
    return gameStateNamed(lowerCase(state)) != STATE_YEAR_SPHERE_CHOOSE || episode().canPlayerChooseYearSphere();
}

void ScreenGame::updateState() {
    if (_state.empty()) {
        return;
    }
    if (std::exchange(_nextTimePopup, false)) {
        QMScreenManager::inst().hidePopups();
    }
    // Before the episode moves on: the pick board may still make its pick in the round that is ending.
    activeComponents().hideAll();

    const GameState state = gameStateNamed(_state);
    const StateType type = typeOf(state);
    const int number = stateNumber(_state, _stateID);
    if (type == StateType::TYPE_DEFAULT) {
        QMLogger::log(this, "DEFAULT STATE:", _state);
    }
    QMLogger::log("");
    QMLogger::log(this, "STATE:", _state, "ID:", number, "TYPE:", nameOf(type));
    episode().setCurrentQuestion(number, type);
    _losingVideoEnd.cancel();
    _questionTimer.cancel();

    enter(state, number);
    // A winner has left for My Prizes by now, which has chosen a background of its own.
    if (isLoaded()) {
        QMScreenManager::bg().setState(backgroundOf(state));
    }
}

void ScreenGame::enter(GameState state, int number) {
    auto& panels = *_panels;
    switch (state) {
        case STATE_START_SCREEN: return panels.titleStandBy->show();
        case STATE_PLAYER_BAR_START: return introducePlayer();
        case STATE_ALERT: return showAbovePlayers(*panels.howToWin);
        case STATE_GET_READY: return showAbovePlayers(*panels.titleGetReady);
        case STATE_CATEGORY: return showCategory(number);
        case STATE_MULTIPLE_CHOICE_MC: return showQuestion(*panels.multipleChoice);
        case STATE_MULTIPLE_CHOICE_TF: return showQuestion(*panels.trueFalse);
        case STATE_PLAYER_ANSWER: return showPlayerAnswer();
        case STATE_QUESTION_ANSWER: return showQuestionAnswer();
        case STATE_QUESTION_POINTS: return showQuestionPoints();
        case STATE_QUESTION_POINTS_TOTAL: return showRoundTotal();
        case STATE_YEAR_SPHERE_WINNER: return showYearSphereWinner();
        case STATE_YEAR_SPHERE_CHOOSE: return showYearSphereChoice();
        case STATE_VIDEO: return showVideo();
        case STATE_CATEGORY_GAME: return showGameCategory();
        case STATE_GAME_ALL_PLAY: return showAllPlay();
        case STATE_GAME_ALL_PLAY_TIMES_UP: return showAllPlayTimesUp();
        case STATE_GAME_ALL_PLAY_ANSWER: return showAllPlayAnswer();
        case STATE_GAME_SINGLE_PLAY: return showSinglePlay();
        case STATE_GAME_SINGLE_PLAY_TIMES_UP: return showSinglePlayTimesUp();
        case STATE_GAME_SINGLE_PLAY_ANSWER: return showSinglePlayAnswer();
        case STATE_YEAR_SPHERE_RESULTS_GET_READY: return showResultsGetReady();
        case STATE_YEAR_SPHERE_RESULTS_PLAYER: return showResults(number);
        case STATE_YEAR_SPHERE_RESULTS_PLAYER_4_TOTAL: return showFinalResults();
        case STATE_SHOW_WINNER: return showPrize();
        case STATE_LOOSER_VIDEO_SCREEN: return endEpisode();
        case STATE_TIME_SHIFT: return showTimeShift();
        case STATE_TIE_BREAKER:
        case STATE_SEWER:
        case NONE: return;
    }
}

// The welcome.

void ScreenGame::introducePlayer() {
    _panels->titleMeetPlayers->show();
    _panels->playerBar->reset();
    _panels->playerBar->showPlayer(_stateID);
    _panels->playerBar->show(STATE_PLAYER_BAR_START);
}

void ScreenGame::showAbovePlayers(IGameComponent& notice) {
    notice.show();
    _panels->playerBar->reset();
    _panels->playerBar->showPlayer();
    _panels->playerBar->show();
}

// Question rounds.

void ScreenGame::showCategory(int number) {
    showQuestionBoard(number);
    _panels->shelf->show(STATE_CATEGORY);
    play(QMSound::SFX_CATEGORY_QUESTION);
}

void ScreenGame::showQuestion(GameQuestion& question) {
    showQuestionBoard();
    question.setID();
    question.show();
    play(QMSound::SFX_GAME_QUESTION);
    QMAnalytics::inst().logAction(QMAnalytics::ACTION_ANSWER, QMAnalytics::ACTION_TYPE_QUESTION,
                                  roundLabels(QMAnalytics::LABEL_QUESTION_ID, _stateID));
    ask(question, question.timer(), STATE_PLAYER_ANSWER);
}

void ScreenGame::showPlayerAnswer() {
    showQuestionBoard();
    _panels->questionTimesUp->show();
    play(QMSound::SFX_TIMES_UP_SIREN);
    saveAnswer();
    showEveryonesAnswers();
}

void ScreenGame::showQuestionAnswer() {
    showQuestionBoard();
    _panels->feedback->setFeedback();
    _panels->feedback->show();
    showEveryonesAnswers();
}

void ScreenGame::showQuestionPoints() {
    showQuestionBoard();
    _panels->feedback->setResult();
    _panels->feedback->show();
    showEveryonesAnswers();
    _panels->playerBar->setPlayerPoints();
}

void ScreenGame::showQuestionBoard(int number) {
    _panels->questionCategory->setQuestion(number);
    _panels->questionCategory->show();
}

void ScreenGame::showEveryonesAnswers() {
    auto& bar = *_panels->playerBar;
    bar.reset();
    bar.setPlayerAnswer();
    bar.setPlayersAnswers();
    bar.show();
}

void ScreenGame::showRoundTotal() {
    auto& bar = *_panels->playerBar;
    bar.reset();
    bar.setPlayerPoints();
    bar.showResults();
    bar.show();
    _panels->pickBoard->disableYearSpheres();
    _panels->pickBoard->show();
}

// A round's Year Sphere.

void ScreenGame::showYearSphereWinner() {
    announceSphereWinners();
    _panels->pickBoard->show();
    _panels->shelf->show();
}

void ScreenGame::showYearSphereChoice() {
    if (episode().canPlayerChooseYearSphere()) {
        QMLogger::log(this, "PLAYER CAN CHOOSE YEAR SPHERE");
        (episode().hasPlayerRecievedYearSphere() ? _panels->titleTapToSwap : _panels->titleTapToCollect)->show();
        _panels->pickBoard->enableYearSpheres();
    } else {
        QMLogger::log(this, "PLAYER CAN NOT CHOOSE YEAR SPHERE");
        announceSphereWinners();
    }
    play(QMSound::SFX_YEAR_SPHERE_SELECT);
    _panels->pickBoard->show();
    _panels->shelf->show();
}

void ScreenGame::announceSphereWinners() {
    auto& bar = *_panels->playerBar;
    bar.reset();
    bar.setPlayerPoints(false);
    bar.setYearSpheres();
    bar.showWinner();
    bar.showInCenter();
    _panels->pickBoard->disableYearSpheres();
}

// Prediction games.

void ScreenGame::showVideo() {
    _panels->video->setID(_stateID);
    _panels->video->show();
    play(QMSound::SFX_ALL_PLAY_CYMBALS);
}

void ScreenGame::showGameCategory() {
    _panels->gameCategory->setGame(episode().category());
    _panels->gameCategory->show();
    play(QMSound::SFX_CATEGORY_GAME);
    _panels->shelf->show();
}

void ScreenGame::showAllPlay() {
    _panels->titleWhoWillWin->show();
    startGame(*_panels->allPlay, STATE_GAME_ALL_PLAY_TIMES_UP);
}

void ScreenGame::showAllPlayTimesUp() {
    _panels->allPlay->resetEndPosition();
    showClosedGame(*_panels->allPlay);
    showGameTimesUp(STATE_GAME_ALL_PLAY_TIMES_UP);
}

void ScreenGame::showAllPlayAnswer() {
    saveAnswer();
    _panels->allPlay->setEndPosition(0.65 * QMScreenRes::SCREEN_HEIGHT());
    showClosedGame(*_panels->allPlay);
    _panels->allPlay->setWinner();
    _panels->feedback->setFeedback();
    _panels->feedback->show(STATE_GAME_ALL_PLAY_ANSWER);
}

void ScreenGame::showSinglePlay() {
    (episode().isGamePlayerMale() ? _panels->titleWillHeWin : _panels->titleWillSheWin)->show();
    _panels->singlePlay->setPlayerImage();
    startGame(*_panels->singlePlay, STATE_GAME_SINGLE_PLAY_TIMES_UP);
}

void ScreenGame::showSinglePlayTimesUp() {
    _panels->singlePlay->setPlayerImage();
    _panels->singlePlay->setEndPosition(0.6 * QMScreenRes::SCREEN_HEIGHT());
    showClosedGame(*_panels->singlePlay);
    showGameTimesUp(STATE_GAME_SINGLE_PLAY_TIMES_UP);
}

void ScreenGame::showSinglePlayAnswer() {
    saveAnswer();
    _panels->singlePlay->setPlayerImage();
    _panels->singlePlay->setEndPosition(0.5 * QMScreenRes::SCREEN_HEIGHT());
    showClosedGame(*_panels->singlePlay);
    _panels->singlePlay->setCorrectAnswer();
    _panels->feedback->setFeedback();
    _panels->feedback->show(STATE_GAME_SINGLE_PLAY_ANSWER);
    _panels->shelf->show();
}

void ScreenGame::startGame(GamePrediction& panel, GameState timesUp) {
    panel.resetSelected();
    panel.resetEndPosition();
    panel.show();
    panel.enable();
    _panels->gameTimer->show();
    play(QMSound::SFX_GAME_QUESTION);
    QMAnalytics::inst().logAction(QMAnalytics::ACTION_PLAY, QMAnalytics::ACTION_TYPE_GAME,
                                  roundLabels(QMAnalytics::LABEL_GAME_ID, _stateID));
    ask(panel, *_panels->gameTimer, timesUp);
}

void ScreenGame::showClosedGame(GamePrediction& panel) {
    // A pick that is left from another game must not pass for one in this game.
    if (_currentQuestion.panel != &panel || !isCurrentQuestionOnAir()) {
        panel.resetSelected();
        _currentQuestion = {};
    }
    panel.show();
    panel.disable();
}

void ScreenGame::showGameTimesUp(GameState state) {
    _panels->gameTimesUp->setText(state);
    _panels->gameTimesUp->show();
    play(QMSound::SFX_TIMES_UP_SIREN);
}

// The end of the episode.

void ScreenGame::showResultsGetReady() {
    _panels->shelf->show();
    _panels->titleGetReadyToOpen->show();
}

void ScreenGame::showResults(int number) {
    // A jump back in the programme closes the spheres, which then add their years a second time.
    if (!_panels->shelf->hasOpenSphere()) {
        _panels->resultsBar->restartCount();
    }
    _panels->shelf->show(STATE_YEAR_SPHERE_RESULTS_PLAYER);
    if (number == PlayerModel::PLAYER_CONTESTANT + 1) {
        _panels->shelf->openAll();
    } else {
        _panels->shelf->activate();
        _panels->resultsBar->setFinalScore(number);
    }
    _panels->resultsBar->show();
}

void ScreenGame::showFinalResults() {
    _panels->shelf->show(STATE_YEAR_SPHERE_RESULTS_PLAYER_4_TOTAL);
    _panels->shelf->openAll();
    _panels->resultsBar->setFinalScore(GameResultsBar::EVERYONE, false);
    _panels->resultsBar->showWinner();
    _panels->resultsBar->show();
    episode().complete();
}

void ScreenGame::showPrize() {
    episode().complete();
    _panels->prize->setMessage();
    _panels->prize->show();
    play(episode().hasWonEpisode() ? QMSound::SFX_YEAR_SPHERE_RESULTS_TOTAL_WIN
                                   : QMSound::SFX_YEAR_SPHERE_RESULTS_TOTAL_LOOSE);
    _panels->shelf->openAll();
    _panels->shelf->show(STATE_SHOW_WINNER);
}

void ScreenGame::endEpisode() {
    episode().complete();
    QMAnalytics::inst().logEvent(QMAnalytics::PAGE_RESULTS, {},
                                 {{QMAnalytics::LABEL_YEAR_SPHERES, episode().getTotalYearSpheres()},
                                  {QMAnalytics::LABEL_POSITION, episode().finalPosition()},
                                  {QMAnalytics::LABEL_EPISODE_ID, QMEpisode::episodeID()}});
    if (episode().hasWonEpisode()) {
        QMScreenManager::inst().showScreen<ScreenMyPrizes>({.state = ScreenMyPrizes::STATE_PRIZES},
                                                           episode().episodeData());
        return;
    }
    _losingVideoEnd = listenOnce(*_panels->video, Event::COMPLETE, [this] { showSewer(); });
    _panels->video->setID(GameVideo::VIDEO_LOOSER);
    _panels->video->show();
}

void ScreenGame::showSewer() {
    QMLogger::log(this, "VIDEO COMPLETE");
    _panels->video->hide();
    _panels->sewer->show();
    QMUI::inst().setState(QMUI::STATE_GAME_COMPLETE);
    QMUI::inst().show();
    _nextTimeDelay = after(0.5s, [this] {
        _nextTimePopup =
            QMScreenManager::inst().showPopup<PopupNotificationNextTime>({}, episode().seasonID()) != nullptr;
    });
}

void ScreenGame::showTimeShift() {
    _canSetState = false;
    _panels->timeShift->show();
    after(TIME_SHIFT_LOCK, [this] { enableStateChange(); });
}

// Asking and answering.

void ScreenGame::ask(IGameQuestion& panel, GameTimer& timer, GameState timesUp) {
    _currentQuestion = {.panel = &panel, .type = typeOf(timesUp), .number = episode().currentID()};
    _currentTimer = &timer;
    _timerCompleteState = nameOf(timesUp);
    _timerSeconds = episode().getQuestionTime(_rawStateID);
    QMLogger::log(this, "TIMER TIME:", _timerSeconds);
    _questionTimer = every(1s, [this] { tick(); });
    tick();
}

void ScreenGame::tick() {
    _currentTimer->update(_timerSeconds);
    if (_timerSeconds-- > 0) {
        return;
    }
    _currentQuestion.panel->disable();
    _questionTimer.cancel();
    setState(_timerCompleteState, fmt::format("{}{}", _timerCompleteState, episode().currentID()));
}

bool ScreenGame::isCurrentQuestionOnAir() const {
    return _currentQuestion.type == typeOf(gameStateNamed(_state)) && _currentQuestion.number == episode().currentID();
}

void ScreenGame::saveAnswer() {
    if (isCurrentQuestionOnAir()) {
        const IGameAnswer* answer = _currentQuestion.panel->selectedAnswer();
        episode().setQuestionAnswer(answer != nullptr ? AnswerCode(answer->name()) : std::nullopt);
    }
}

}  // namespace qm
