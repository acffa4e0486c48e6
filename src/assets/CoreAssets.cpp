#include "assets/CoreAssets.h"

#include "core/QMGlobals.h"
#include "core/QMLogger.h"

namespace qm {

CoreAssets::CoreAssets() : Singleton("Error: Use CoreAssets.inst instead of the new keyword.") {}

void CoreAssets::init() {
    if (!assets()) {
        load(QMGlobals::CORE_DIR(), "core", Mipmaps::forFonts);
    }
}

void CoreAssets::loaded() {
    QMLogger::log(this, "CORE ASSETS LOADED");
    for (const auto name : {QMGlobals::FONT_BRADY, QMGlobals::FONT_BALDER, QMGlobals::FONT_HELVETICA}) {
        if (const auto font = BitmapFont::find(name)) {
            font->setSmoothing(Smoothing::trilinear);
        } else {
            reportMissing(name);
        }
    }
}

}  // namespace qm
