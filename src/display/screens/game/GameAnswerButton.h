#pragma once

#include "display/screens/game/GameParts.h"
#include "display/screens/game/IGameQuestion.h"

namespace qm {

/// An answer that is chosen the moment a finger lands on it, and says so with a bubbling `Event::TRIGGERED`.
/// It starts disabled.
class GameAnswerButton : public Sprite, public IGameAnswer {
public:
    void select() override;
    void deselect() override;
    void reset() { deselect(); }

    const std::string& name() const override { return Sprite::name(); }
    bool isCorrect() const override { return _isCorrect; }
    void setCorrect(bool correct) override { _isCorrect = correct; }
    void setText(std::string_view /*text*/) override {}
    bool isSelected() const override { return _isSelected; }
    void setEnabled(bool enabled) override;

    /// Unlike `setEnabled`, these keep the selection.
    virtual void enable() { _isEnabled = true; }
    virtual void disable() { _isEnabled = false; }

protected:
    explicit GameAnswerButton(std::string_view code);

    virtual void showLook(bool selected) = 0;

    /// A touch has chosen the button.
    virtual void touched() {}

private:
    bool _isEnabled = false;
    bool _isSelected = false;
    bool _isCorrect = false;
};

/// The buttons of one panel, of which at most one is chosen.
class AnswerGroup : public Object {
public:
    void add(const Ref<GameAnswerButton>& button);

    const std::vector<Ref<GameAnswerButton>>& buttons() const { return _buttons; }
    GameAnswerButton* selected() const { return _selected; }

    /// Deselects every button and forgets the choice.
    void reset();
    void enable();
    void disable();

private:
    std::vector<Ref<GameAnswerButton>> _buttons;
    GameAnswerButton* _selected = nullptr;
};

/// An answer to a quiz question: a letter with a text beside it, or the word TRUE or FALSE.
class GameAnswerButtonQuestion : public GameAnswerButton {
public:
    static constexpr double HEIGHT = 80;

    GameAnswerButtonQuestion(const AssetStore& assets, const Texture& label, std::string_view code, double width);

    /// A letter goes to the left end, a word to the middle.
    void positionABCLabel();
    void positionTFLabel() { _label->setX(0); }

    void setText(std::string_view text) override;
    void enable() override;
    void disable() override;

private:
    void showLook(bool selected) override;
    void touched() override;

    Ref<SliceImage> _default;
    Ref<SliceImage> _selected;
    Ref<Image> _label;
    Ref<TextField> _text;
};

/// A contestant to back in an all-play game.
class GameAnswerButtonGameAllPlay : public GameAnswerButton {
public:
    GameAnswerButtonGameAllPlay(const AssetStore& assets, std::string_view playerName, const Texture& portrait,
                                std::string_view code);

    /// Marks the contestant as a winner of the game, which does not select the button.
    void won();

private:
    void showLook(bool selected) override;

    Ref<Sprite> _splats;
    Ref<Image> _button;
    Ref<Image> _toWin;
    Ref<Image> _won;
};

/// The yes or the no of a single-play game.
class GameAnswerButtonGameSinglePlay : public GameAnswerButton {
public:
    GameAnswerButtonGameSinglePlay(const AssetStore& assets, std::string_view label, std::string_view tag,
                                   std::string_view code);

    /// Looks chosen without being so.
    void won() { showLook(true); }

    /// Also dims the button, unless it is the chosen one.
    void disable() override;

private:
    void showLook(bool selected) override;

    Ref<Sprite> _splats;
};

}  // namespace qm
