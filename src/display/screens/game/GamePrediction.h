#pragma once

#include "display/screens/game/AbstractGameComponent.h"
#include "display/screens/game/GameAnswerButton.h"

namespace qm {

/// A panel on which the viewer predicts how a studio game will end. The pick survives hiding, showing and
/// disabling; only `resetSelected` forgets it.
class GamePrediction : public AbstractGameComponent, public IGameQuestion {
public:
    void resetSelected() { _answers.reset(); }
    void enable() { _answers.enable(); }
    void disable() override { _answers.disable(); }
    const IGameAnswer* selectedAnswer() const override { return _answers.selected(); }

    /// Where the next `show` brings the panel.
    void setEndPosition(double y) { _endY = y; }
    void resetEndPosition();

    /// Marks the right answer until the next `show`. The all-play panel has `setWinner` for that.
    virtual void setCorrectAnswer() {}

protected:
    /// `restingHeight` is a part of the screen's height.
    explicit GamePrediction(double restingHeight) : _restingHeight(restingHeight) {}

    AnswerGroup _answers;

private:
    double _restingHeight;
};

/// Which of the three contestants will win?
class GameAllPlay : public GamePrediction {
public:
    explicit GameAllPlay(const AssetStore& assets);

    /// Marks the winners of the current round in place of the viewer's pick, which stays the selected answer.
    void setWinner();

private:
    std::vector<Ref<GameAnswerButtonGameAllPlay>> _contestants;
};

/// Will the featured contestant win?
class GameSinglePlay : public GamePrediction {
public:
    explicit GameSinglePlay(const AssetStore& assets);

    /// Shows the contestant whom the current round features.
    void setPlayerImage();

    void show(GameState state = GameState::NONE) override;
    void setCorrectAnswer() override;

private:
    Ref<Image> _portrait;
    Ref<Image> _tick;
};

}  // namespace qm
