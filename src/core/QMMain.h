#pragma once

#include "core/Prelude.h"
#include "framework/Lifecycle.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"

namespace qm {

/// The root of the display list. It starts the services in order, swaps the splash for the loading screen once the
/// core textures are there, and tells the shell of the app's lifecycle.
class QMMain : public Sprite, public lv::Lifecycle {
public:
    struct Statics {
        bool platform_low_hardware_memory = false;
        bool sWantsSplash = true;
        bool needs2xBackground = false;
        Ref<Image> splash;
    };

    static Statics& statics();

    /// The splash covers the display list from the first moment until `destroySplash`, and never again.
    static void createSplash();
    static void updateSplash();
    static void destroySplash();

    QMMain();

private:
    void start();
    void logLaunch() const;
    void followLifecycle();
    void coreAssetsLoaded();
    void initComplete();
};

}  // namespace qm
