#pragma once

#include "framework/Lifecycle.h"
#include "platform/scene/AssetStore.h"
#include "platform/scene/Image.h"
#include "platform/scene/Stage.h"

namespace lv {

class LauncherHeader;
class LauncherMenu;

/// The framework's launcher, the root of the display list unless a shell brings its own: a background, a header that
/// says whether the show is heard, a menu of components and a thin progress bar.
class LVMain : public platform::Sprite, public Lifecycle {
public:
    static constexpr double COMPONENT_THUMBNAIL_HEIGHT = 140;

    struct Statics {
        /// The shell sets these two from the device.
        double desiredContentScaleFactor = 1;
        bool platform_low_hardware_memory = false;

        /// In points of the native stage.
        double defaultViewportWidth = 512;
        double defaultViewportHeight = 480;

        bool sWantsSplash = true;
        bool needs2xBackground = false;
        double backgroundScaleDown = 1;
        platform::Ref<platform::Image> splash;
    };

    static Statics& statics() { return platform::runState<Statics>(); }

    /// Null unless a launcher is the display list's root.
    static LVMain* current();

    static void updateDefaultViewport(double width, double height);

    /// Does nothing once the splash has been destroyed.
    static void createSplash(platform::NativeStage& screen);
    static void updateSplash(const platform::NativeStage& screen);
    static void destroySplash();

    LVMain();

    platform::AssetStore& assets() { return _assets; }

    /// These two are null, and the five operations after them do nothing, until "appInited".
    LauncherHeader* header() const { return _header.get(); }
    LauncherMenu* menu() const { return _menu.get(); }
    void showHeader();
    void hideHeader();
    void turnMenuOff();
    void collapseMenu();
    void expandMenu();

    /// From 0 to 1.
    double currentProgress() const { return _currentProgress; }
    void setCurrentProgress(double progress);

    /// Does nothing unless `assets` holds a texture of that name.
    void replaceBackgroundTexture(const std::string& name, bool disposePrevious = true);

    /// In points of the native stage.
    void updateViewport(double width, double height);
    void forceViewportRefresh() { updateViewport(_viewportWidth, _viewportHeight); }

    /// Starts the detector, and logs all that it reports.
    void startWatermark();

protected:
    /// Gives the watermark manager its delegate.
    virtual void configureWatermark();

private:
    bool isUIReady() const { return _menu != nullptr; }

    void onAddedToStage();
    void createContent();
    void createUI();
    void placeBackground();
    void updateProgressBar();
    void onContentFound(double contentId);

    platform::AssetStore _assets;
    double _viewportWidth;
    double _viewportHeight;
    double _currentProgress = 0;
    std::string _backgroundName = "LumivaneBackground";
    bool _hearsWatermark = false;

    platform::Ref<platform::Image> _background;
    platform::Ref<LauncherHeader> _header;
    platform::Ref<LauncherMenu> _menu;
    platform::Ref<platform::Image> _progressBackground;
    platform::Ref<platform::Image> _progressForeground;
};

}  // namespace lv
