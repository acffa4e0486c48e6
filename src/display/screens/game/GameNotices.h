#pragma once

#include "display/screens/game/AbstractGameComponent.h"

// The panels that tell the viewer something and take no answer.

namespace qm {

class SyncSpinner;

/// A banner.
class GameTitle : public AbstractGameComponent {
public:
    enum class Position { POSITION_TOP, POSITION_CENTER, POSITION_BOTTOM, POSITION_MANUAL };
    using enum Position;

    /// `y` counts only for `POSITION_MANUAL`.
    explicit GameTitle(const Texture& picture, Position position = POSITION_CENTER, double y = 0);
};

/// A picture that is let down on strings and pulled up again.
class GameAlert : public AbstractGameComponent {
public:
    GameAlert(std::string_view picture, const AssetStore& assets);
};

/// The board that announces a round: its period of history, or its game.
class GameCategory : public AbstractGameComponent {
public:
    explicit GameCategory(const AssetStore& assets);

    /// The current round's period; failing that, the period of the question with that number.
    void setQuestion(int number = -1);

    /// The episode's own board for "g1" to "g4". Without such a board, the default period's stands in.
    void setGame(std::string_view category);

private:
    void setBoard(const Texture& picture, double width, double height);

    const AssetStore& _assets;
    Ref<Image> _board;
    Ref<BoardStrings> _strings;
};

/// The end of the time for answering.
class GameTimesUp : public AbstractGameComponent {
public:
    enum class Form { question, game };

    GameTimesUp(const AssetStore& assets, Form form);

    /// Says what the game of that state is about to show. The question form has no such line.
    void setText(GameState state);

private:
    void createQuestionForm(const AssetStore& assets);
    void createGameForm(const AssetStore& assets);

    Ref<TextField> _line;
};

/// Shown while the game catches up with a jump in the programme.
class GameTimeShift : public AbstractGameComponent {
public:
    explicit GameTimeShift(const AssetStore& assets);

    void show(GameState state = GameState::NONE) override;

private:
    void hideComplete() override;

    Ref<SyncSpinner> _spinner;
};

}  // namespace qm
