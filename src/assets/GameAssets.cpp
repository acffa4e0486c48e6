#include "assets/GameAssets.h"

#include "core/QMGlobals.h"
#include "core/QMLogger.h"

namespace qm {

GameAssets::GameAssets() : Singleton("Error: Use GameAssets.inst instead of the new keyword.") {}

void GameAssets::init() {
    if (!assets()) {
        QMLogger::log(this, "Init");
        load(QMGlobals::GLOBAL_DIR(), "game", Mipmaps::none);
    }
}

void GameAssets::loaded() {
    QMLogger::log(this, "GAME ASSETS LOADED");
    QMLogger::log(this, "LOAD COMPLETE");
}

}  // namespace qm
