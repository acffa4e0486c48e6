#pragma once

#include "display/screens/game/GameAnswerButton.h"
#include "display/screens/game/GameTimer.h"

namespace qm {

/// A quiz question with its countdown, above three lettered answers or TRUE and FALSE.
class GameQuestion : public Sprite, public IGameComponent, public IGameQuestion {
public:
    GameQuestion(const AssetStore& assets, bool isMultipleChoice);

    /// Takes the episode's current question, with nothing chosen. Without a question the texts are empty.
    void setID();

    void show(GameState state = GameState::NONE) override;
    void hide() override;

    void disable() override { _answers.disable(); }
    const IGameAnswer* selectedAnswer() const override { return _answers.selected(); }

    /// Null when no button is marked correct.
    const IGameAnswer* correctAnswer() const;

    bool isMultipleChoice() const { return _isMultipleChoice; }
    GameTimer& timer() { return *_timer; }
    void updateTimer(int seconds) { _timer->update(seconds); }

private:
    void createLetterAnswers(const AssetStore& assets);
    void createTrueFalseAnswers(const AssetStore& assets);
    void createTitle(const AssetStore& assets);

    bool _isMultipleChoice;
    Ref<Sprite> _answerContainer = add<Sprite>();
    Ref<Sprite> _titleContainer = add<Sprite>();
    Ref<TextField> _title;
    Ref<GameTimer> _timer;
    AnswerGroup _answers;
    double _answerEndY;
    double _titleEndY;
};

}  // namespace qm
