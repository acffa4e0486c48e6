#include "assets/SharedAssets.h"

#include "core/QMGlobals.h"
#include "core/QMLogger.h"
#include "platform/runtime/Files.h"

namespace qm {

void SharedAssets::load(const std::filesystem::path& base, std::string_view set, Mipmaps mipmaps) {
    _assets = make<AssetStore>(QMGlobals::SCALE_FACTOR());
    const std::string folder = QMGlobals::textureFolder(set);
    QMLogger::log(this, "ASSET PATH:", folder);
    for (const auto& entry : listFolder(base / folder)) {
        const bool holdsFonts = entry.filename().string().find("fonts") != std::string::npos;
        _assets->enqueue(entry, mipmaps == Mipmaps::forFonts && holdsFonts);
    }
    _assets->load(*this, [this](double progress) {
        if (progress == 1) {
            loaded();
            _isLoaded = true;
            dispatch(Event::COMPLETE);
        }
    });
}

void SharedAssets::release() {
    _isLoaded = false;
    if (const auto store = std::exchange(_assets, nullptr)) {
        store->dispose();
    }
}

}  // namespace qm
