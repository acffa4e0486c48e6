#include "assets/GameAssets.h"

#include <sys/stat.h>

#include "core/QMGlobals.h"
#include "core/QMLogger.h"
#include "platform/runtime/Files.h"

namespace qm {
namespace {

constexpr std::string_view SET = "game";

}  // namespace

GameAssets::GameAssets() : Singleton("Error: Use GameAssets.inst instead of the new keyword.") {}

void GameAssets::init() {
    if (assets() && _damagedFiles && !isDamaged()) {
        QMLogger::log(this, "GAME ASSETS CHANGED SINCE THEY WERE DAMAGED");
        release();
    }
    if (!assets()) {
        QMLogger::log(this, "Init");
        load(QMGlobals::GLOBAL_DIR(), SET, Mipmaps::none);
    }
}

bool GameAssets::isDamaged() const {
    return _damagedFiles && *_damagedFiles == filesNow();
}

void GameAssets::loaded() {
    if (assets()->hasFailures()) {
        QMLogger::log(this, "GAME ASSETS MISSING OR DAMAGED");
        _damagedFiles = filesNow();
        return;
    }
    _damagedFiles.reset();
    QMLogger::log(this, "GAME ASSETS LOADED");
    QMLogger::log(this, "LOAD COMPLETE");
}

std::string GameAssets::filesNow() {
    std::string files;
    for (const auto& entry : listFolder(QMGlobals::GLOBAL_DIR() / QMGlobals::textureFolder(SET))) {
        struct stat status {};
        ::stat(entry.c_str(), &status);
        files += fmt::format("{} {} {} {}.{}\n", entry.filename().string(), status.st_ino, status.st_size,
                             status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
    }
    return files;
}

}  // namespace qm
