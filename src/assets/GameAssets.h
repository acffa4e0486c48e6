#pragma once

#include "assets/SharedAssets.h"

namespace qm {

/// The game screen's pictures: held from the building of a game screen until a menu shows.
class GameAssets : public SharedAssets, public Singleton<GameAssets> {
public:
    GameAssets();

    /// Does nothing while the set is loaded or loading.
    void init();

    /// Frees the set. The service itself lives on, and the next `init` loads the set again.
    void dispose() override { release(); }

private:
    void loaded() override;
};

}  // namespace qm
