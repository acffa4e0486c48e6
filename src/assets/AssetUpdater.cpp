#include "assets/AssetUpdater.h"

#include "core/QMGlobals.h"

namespace qm {

AssetUpdater::AssetUpdater() : Singleton("Error: Use AssetUpdater.inst instead of the new keyword.") {}
void AssetUpdater::init(std::string_view, std::string_view, std::string) {
    ConfigDocument::shipped(QMGlobals::LOCAL_DIR()).putInForce();
}
Ref<AbstractPopup> AssetUpdater::show() {
    return nullptr;
}
void AssetUpdater::networkLost() {}

}  // namespace qm
