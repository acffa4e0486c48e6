#pragma once

#include <string>

namespace qm {

/// One answer button of a question or a prediction game.
class IGameAnswer {
public:
    virtual ~IGameAnswer() = default;

    virtual void select() = 0;
    virtual void deselect() = 0;

    /// The answer code.
    virtual const std::string& name() const = 0;

    virtual bool isCorrect() const = 0;
    virtual void setCorrect(bool correct) = 0;

    /// Only the buttons of a question show a text.
    virtual void setText(std::string_view text) = 0;

    virtual bool isSelected() const = 0;

    /// Enabling a button also deselects it.
    virtual void setEnabled(bool enabled) = 0;
};

/// A panel on which the viewer answers.
class IGameQuestion {
public:
    virtual ~IGameQuestion() = default;

    /// The answers stop taking touches.
    virtual void disable() = 0;

    /// Null while nothing is chosen.
    virtual const IGameAnswer* selectedAnswer() const = 0;
};

}  // namespace qm
