#pragma once

#include "data/PlayerModel.h"
#include "display/screens/game/AbstractGameComponent.h"

namespace qm {

/// A contestant's seat on the results bar.
class GameResultsBarPlayer : public Sprite {
public:
    /// The seat of contestant 0 to 2 of the loaded episode.
    GameResultsBarPlayer(const AssetStore& assets, int contestant);

    void setFinalScore(int score);
    void setAsStudioWinner() { _winnerBadge->setVisible(true); }
    int score() const { return _score; }

private:
    Ref<TextField> _scoreLabel;
    Ref<Image> _winnerBadge;
    int _score = 0;
};

/// The viewer's row: first instructions, then a total that counts along, and at last the viewer's place.
class GameResultsBarContestant : public Sprite {
public:
    static constexpr double HEIGHT = 200;

    explicit GameResultsBarContestant(const AssetStore& assets);

    /// The final total holds every sphere, so `addScore` does nothing after it.
    void setFinalScore(int score, bool animate = true);
    void addScore(int score);
    void setPosition(int position);

    int score() const { return static_cast<int>(_score); }
    int targetScore() const { return _targetScore; }

private:
    void countTo(int target);
    void showScore();

    Ref<Image> _instructions;
    Ref<Sprite> _row;
    Ref<TextField> _scoreLabel;
    double _score = 0;
    int _targetScore = 0;
    bool _isFinal = false;
};

/// The scoreboard at the end of the episode, when the spheres are opened and their years added up.
class GameResultsBar : public AbstractGameComponent {
public:
    static constexpr int EVERYONE = -1;

    explicit GameResultsBar(const AssetStore& assets);

    /// Reveals the total of seat 1 to 3, of the viewer (4) or of `EVERYONE`; any other id does nothing.
    void setFinalScore(int id = EVERYONE, bool animate = true);

    void yearSphereOpened(int score) { _viewer->addScore(score); }

    /// Shows the viewer's place by the totals revealed, tells it to the episode, and marks the best contestant.
    void showWinner();

private:
    std::array<Ref<GameResultsBarPlayer>, PlayerModel::STUDIO_PLAYERS> _seats;
    Ref<GameResultsBarContestant> _viewer;
};

}  // namespace qm
