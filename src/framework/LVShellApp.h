#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/Stage.h"

namespace lv {

/// The base of an app's document class, to be put on the native stage. It keeps the device awake, works out what the
/// device can do, and relays the lifecycle events of the display list's root. Left as it is, it starts the launcher.
class LVShellApp : public platform::Sprite {
public:
    struct Statics {
        /// Refuses to be turned upright.
        bool ONLY_LANDSCAPE = false;
        /// The device's brand and model, where it reports them.
        std::string device_info;
    };

    static Statics& statics() { return platform::runState<Statics>(); }

    /// The facts about the device that the root of the display list logs when it starts.
    static nlohmann::json launchRecord(double scaleFactor, bool lowMemory);

    LVShellApp();

protected:
    /// Sets up the native stage and starts the display list. Runs once.
    virtual void addedToStage();
    /// Sends the framework's log, uncaught errors included, to the trace log.
    virtual void initAnalytics();
    virtual void startAppExecution();

    virtual void onAppInited() {}
    virtual void onAppStartupComplete();
    virtual void onAppActivated();
    virtual void onAppDeactivating();
    virtual void onResize();
    virtual void onOrientationChanging(platform::Event& event);

    /// Connects the four `onApp` steps to the events that bubble up to the display list's stage.
    void listenToLifecycle();

private:
    static void handleDevicePropertiesParsed(const platform::DeviceFacts& facts);
    static void setAutoOrients(bool autoOrients);
};

}  // namespace lv
