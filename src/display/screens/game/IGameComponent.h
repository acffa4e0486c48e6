#pragma once

#include <utility>
#include <vector>

#include "core/Prelude.h"
#include "display/screens/game/GameState.h"
#include "platform/runtime/Run.h"

namespace qm {

/// A panel that the game screen shows and hides by state.
class IGameComponent {
public:
    virtual ~IGameComponent() = default;

    /// Brings the panel in and adds it to `activeComponents()`. The state lets a panel choose its place.
    virtual void show(GameState state = GameState::NONE) = 0;
    virtual void hide() = 0;
};

/// The panels shown in the current state, in the order in which they came in.
class ActiveComponents {
public:
    template <class Panel>
    void add(Panel& panel) {
        _panels.emplace_back(Lifetime(panel), &panel);
    }

    /// Hides the panels that still exist, and empties the list.
    void hideAll() {
        for (const auto& entry : std::exchange(_panels, {})) {
            entry.first.run([&] { entry.second->hide(); });
        }
    }

private:
    std::vector<std::pair<Lifetime, IGameComponent*>> _panels;
};

inline ActiveComponents& activeComponents() {
    return runState<ActiveComponents>();
}

}  // namespace qm
