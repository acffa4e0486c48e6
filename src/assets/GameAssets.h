#pragma once

#include <optional>

#include "assets/SharedAssets.h"

namespace qm {

/// The game screen's pictures: held from the building of a game screen until a menu shows.
class GameAssets : public SharedAssets, public Singleton<GameAssets> {
public:
    GameAssets();

    /// Does nothing while the set is loaded or loading, unless it was damaged and its files have changed since.
    void init();

    /// Frees the set. The service itself lives on, and the next `init` loads the set again.
    void dispose() override { release(); }

    /// Whether a file of the set was missing or damaged at the last load, and the files are still as they were.
    /// Such a set counts as missing, and is not loaded again until its files change.
    bool isDamaged() const;

private:
    void loaded() override;

    /// What tells one version of the set's files from another.
    static std::string filesNow();

    std::optional<std::string> _damagedFiles;
};

}  // namespace qm
