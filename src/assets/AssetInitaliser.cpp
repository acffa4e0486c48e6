#include "assets/AssetInitaliser.h"

namespace qm {

AssetInitaliser::AssetInitaliser() : Singleton("Error: Use AssetInitaliser.inst instead of the new keyword.") {}
void AssetInitaliser::init(const std::string&, std::string) {}
void AssetInitaliser::networkLost() {}

}  // namespace qm
