#pragma once

#include "assets/SharedAssets.h"

namespace qm {

/// The pictures and fonts that ship with the app: loaded once at start-up and never freed.
class CoreAssets : public SharedAssets, public Singleton<CoreAssets> {
public:
    CoreAssets();

    /// Does nothing while the set is loaded or loading.
    void init();

    /// A picture of the loaded set.
    static Texture texture(std::string_view name) { return inst().assets()->texture(name); }

private:
    void loaded() override;
};

}  // namespace qm
