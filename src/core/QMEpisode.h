#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Prelude.h"
#include "data/EpisodeContent.h"
#include "data/EpisodeData.h"
#include "data/StateType.h"
#include "platform/runtime/EventDispatcher.h"
#include "platform/runtime/Run.h"
#include "platform/scene/AssetStore.h"

namespace qm {

/// The episode being played: its files, its rounds and players, the viewer's answers and Year Spheres, and their
/// keeping on the device. A load ends with `Event::COMPLETE` or with `FAILED`.
///
/// Every question may be asked at any time. Without a current round or question the answer is the empty one and
/// nothing is recorded, so a screen that outlives its episode does no harm.
class QMEpisode : public EventDispatcher, public Singleton<QMEpisode> {
public:
    /// The episode's files are missing or cannot be played; nothing is loaded or loading any more.
    static constexpr std::string_view FAILED = "failed";

    static constexpr int MAX_YEAR_SPHERE_VALUE = 2015;
    /// Out of 101.
    static constexpr int YEAR_SPHERE_BC_CHANCE = 15;

    using enum StateType;

    QMEpisode();

    /// The episode whose files were loaded last.
    static const std::optional<std::string>& episodeID() { return inst()._episodeID; }
    static const AssetStore& assets() { return *inst()._assets; }
    static bool isLoaded() { return inst()._isLoaded; }
    static bool isLoading() { return inst()._isLoading; }

    /// Shows the connected screen, builds the episode and restores the viewer's progress in it.
    void loadAssets(const std::string& id);

    /// The root element of `events.xml`.
    pugi::xml_node eventsXML() const { return _eventsXML; }
    EpisodeData episodeData() const;
    int seasonID() const;

    /// From season 3 on the spheres are picked from a pyramid, before that from a table.
    bool hasPyramid() const { return seasonID() >= 3; }

    // Where the programme stands.

    void setCurrentQuestion(int number, StateType type);
    int currentID() const { return _currentID; }
    int roundID() const { return _currentRoundID; }
    const RoundModel* round() const;
    const QuestionModel* getQuestion() const;

    /// The current round's; empty without one.
    std::string category() const;
    std::string getQuestionCategory(int number) const;

    /// The length of the countdown, in seconds, for the event with exactly this id.
    int getQuestionTime(std::string_view eventID) const;

    // Answers.

    void setQuestionAnswer(const AnswerCode& answer);
    AnswerCode getPlayerAnswer() const;

    /// Up to the current question in a question state, else of the whole round.
    PlayerPoints getRoundPoints() const;
    std::vector<int> getRoundWinners() const;

    // Year Spheres. A slot is a sphere's id on the pick board.

    /// The rounds up to the current one, and all the rounds, in which a player won the sphere.
    int countYearSphere(int player) const { return countWins(player, _currentRoundID + 1); }
    int countTotalYearSphere(int player) const { return countWins(player, static_cast<int>(_content.rounds.size())); }

    bool canPlayerChooseYearSphere() const;
    bool hasPlayerRecievedYearSphere() const;
    int getCurrentYearSphereID() const;

    /// The year in a slot: negative for BC, 0 until the sphere has been picked.
    int getYearSphereValue(int slot) const;

    /// The slots that the viewer holds, in round order.
    std::vector<int> getRecievedYearSpheres() const;
    int getTotalYearSpheres() const { return static_cast<int>(getRecievedYearSpheres().size()); }

    /// The viewer's pick in the current round. A sphere gets its year the first time that it is picked.
    void saveYearSphere(int slot);

    /// A year AD, or now and then whole millennia BC. Never 0, which stands for no sphere.
    static int drawYear();

    // Players.

    /// Always four: the contestants, then the viewer.
    const std::vector<PlayerModel>& players() const { return _content.players; }

    /// The portrait of contestant 1, 2 or 3; empty when the episode has none.
    Texture getPlayerTexture(int number) const;

    /// These are about the contestant whom the current round's game features.
    Texture getGamePlayerTexture() const { return getPlayerTexture(gamePlayerID() + 1); }
    const std::string& getGamePlayerName() const { return players()[gamePlayerID()].name(); }
    bool isGamePlayerMale() const { return players()[gamePlayerID()].gender() == "male"; }

    // The end.

    /// The sum of a player's years.
    int finalScore(int player) const;

    /// A tie goes to the viewer.
    bool hasWonEpisode() const;

    int finalPosition() const { return _finalPosition; }
    void setFinalPosition(int position) { _finalPosition = position; }

    /// Stores the episode's summary and only then clears its progress. If the summary cannot be written, the
    /// episode is not complete and the next call tries again.
    void complete();
    bool isComplete() const { return _complete; }

    /// Clears the viewer's play, for another go.
    void completeReset();

private:
    void reset();
    void loadFiles(const std::string& id);
    void build();
    void fail(std::string_view reason);
    void saveProgress() const;
    void restoreProgress();

    RoundModel* currentRound();
    int gamePlayerID() const;
    int countWins(int player, int rounds) const;

    Ref<AssetStore> _assets = make<AssetStore>();
    bool _isLoaded = false;
    bool _isLoading = false;
    std::optional<std::string> _episodeID;
    pugi::xml_node _eventsXML;
    pugi::xml_node _dataXML;

    EpisodeContent _content;
    std::vector<int> _yearspheres;  ///< The year in each slot of the board.

    int _currentID = 0;
    StateType _currentType = TYPE_DEFAULT;
    int _currentRoundID = EpisodeContent::NO_ROUND;
    int _finalPosition = PlayerModel::ALL_PLAYERS;
    bool _complete = false;

    Handle _pendingBuild;
    Handle _pendingRestore;
    Handle _pendingComplete;
};

}  // namespace qm
