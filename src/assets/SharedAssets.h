#pragma once

#include "core/Prelude.h"
#include "platform/runtime/EventDispatcher.h"
#include "platform/runtime/Run.h"
#include "platform/scene/AssetStore.h"

namespace qm {

/// A texture set that several screens share. It sends "complete" each time it has loaded.
class SharedAssets : public EventDispatcher {
public:
    bool isLoaded() const { return _isLoaded; }

    /// Null until loading has begun.
    const Ref<AssetStore>& assets() const { return _assets; }

protected:
    enum class Mipmaps { none, forFonts };

    /// Loads "x<scale>/<set>/" under `base`.
    void load(const std::filesystem::path& base, std::string_view set, Mipmaps mipmaps);

    /// Frees the set, and abandons a load under way.
    void release();

    /// The set has loaded, and "complete" is about to be sent.
    virtual void loaded() = 0;

private:
    Ref<AssetStore> _assets;
    bool _isLoaded = false;
};

}  // namespace qm
