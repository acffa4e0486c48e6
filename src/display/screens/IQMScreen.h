#pragma once

#include <string_view>

#include "core/Prelude.h"

namespace qm {

/// What the screen manager asks of a screen or a popup, in the order of its life.
class IQMScreen {
public:
    virtual ~IQMScreen() = default;

    /// Whether the screen's content is present.
    virtual bool canLoad() const = 0;

    /// Starts loading; `isLoaded` turns true when the screen has been built.
    virtual void load() = 0;
    virtual bool isLoaded() const = 0;

    /// Animates in.
    virtual void show() = 0;

    /// Changes what the screen shows. An empty id is none.
    virtual void setState(std::string_view state, std::string_view id = {}) = 0;

    /// One frame, while the screen has asked for them.
    virtual void advanceTime(Seconds passed) = 0;

    /// Stops reacting to input.
    virtual void leave() = 0;

    /// Animates out, and says how long that takes. A screen that was never built is not asked to.
    virtual Seconds hide() = 0;

    /// Frees everything; the screen is dead afterwards.
    virtual void unload() = 0;
};

}  // namespace qm
