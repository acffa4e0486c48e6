#pragma once

#include "data/PlayerModel.h"
#include "display/screens/game/AbstractGameComponent.h"

namespace qm {

/// A contestant's seat on the results bar.
class GameResultsBarPlayer : public Sprite {
public:
    explicit GameResultsBarPlayer(const AssetStore& assets);

    void setName(const std::string& name);
    void setProfilePic(const Texture& picture);
    void setHighlight(const Texture& picture);
    void setNameBG(const Texture& picture);

    /// Shows an icon for each sphere that the contestant won, from the right.
    void setYearSpheres(int count);

    void setFinalScore(int score);
    void setAsStudioWinner() { _winnerBadge->setVisible(true); }
    int score() const { return _score; }

private:
    Ref<Image> _highlight;
    Ref<Image> _profilePic;
    Ref<Image> _nameBG;
    Ref<TextField> _name;
    Ref<TextField> _scoreLabel;
    std::vector<Ref<Image>> _spheres;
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

    /// Takes a running total back to 0. A final total stays.
    void restartCount();

    void setPosition(int position);

    int score() const { return static_cast<int>(_score); }
    int targetScore() const { return _targetScore; }

private:
    void countTo(int target);
    void jumpTo(int target);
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
    void restartCount() { _viewer->restartCount(); }

    /// Shows the viewer's place by the totals revealed, tells it to the episode, and marks the best contestant.
    void showWinner();

private:
    Ref<GameResultsBarPlayer> createSeat(const AssetStore& assets, int contestant);

    std::array<Ref<GameResultsBarPlayer>, PlayerModel::STUDIO_PLAYERS> _seats;
    Ref<GameResultsBarContestant> _viewer;
};

}  // namespace qm
