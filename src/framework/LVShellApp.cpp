#include "framework/LVShellApp.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "framework/LVMain.h"
#include "framework/analytics/Analytics.h"
#include "framework/analytics/TraceDelegate.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Text.h"

namespace lv {
namespace {

using namespace platform;

constexpr std::string_view LOW_MEMORY_MODELS[] = {"ipad1,", "iphone2,", "ipod3,", "ipod4,"};
constexpr std::string_view DENSE_SCREEN_MODELS[] = {"ipad3,",   "ipad4,",   "ipad5,",   "ipad6,",
                                                    "iphone3,", "iphone4,", "iphone5,", "iphone6,",
                                                    "iphone7,", "ipod4,",   "ipod5,",   "ipod6,"};

bool isOneOf(std::span<const std::string_view> models, const DeviceFacts& facts) {
    const std::string os = lowerCase(facts.os);
    return std::ranges::any_of(models, [&](std::string_view model) { return os.find(model) != std::string::npos; });
}

bool hasDenseScreen(const DeviceFacts& facts) {
    return facts.dotsPerInch >= 220 || facts.contentScale > 1.9 || isOneOf(DENSE_SCREEN_MODELS, facts);
}

}  // namespace

nlohmann::json LVShellApp::launchRecord(double scaleFactor, bool lowMemory) {
    return {
        {"DeviceInfo", statics().device_info},
        {"DriverInfo", device().facts().graphics},
        {"OS", device().facts().os},
        {"ScaleFactor", fmt::format("Scale: {}", scaleFactor)},
        {"LowMemoryPlatform", textForm(lowMemory)},
    };
}

LVShellApp::LVShellApp() {
    const DeviceFacts& facts = device().facts();
    device().setKeepAwake(true);
    handleDevicePropertiesParsed(facts);
    LVMain::statics().platform_low_hardware_memory = isOneOf(LOW_MEMORY_MODELS, facts);
    LVMain::statics().desiredContentScaleFactor = hasDenseScreen(facts) ? 2 : 1;
    listenOnce(*this, ADDED_TO_STAGE, [this] { addedToStage(); });
}

void LVShellApp::handleDevicePropertiesParsed(const DeviceFacts& facts) {
    const bool hasBoth = !facts.brand.empty() && !facts.model.empty();
    statics().device_info = facts.brand + (hasBoth ? " " : "") + facts.model;
}

void LVShellApp::addedToStage() {
    auto& screen = NativeStage::inst();
    initAnalytics();
    listen(screen, NativeStage::RESIZE, [this] { onResize(); });
    screen.setQuality(RenderQuality::medium);
    LVMain::createSplash(screen);
    onResize();  // the screen has its first size without an event

    Stage::inst().add<LVMain>();
    Stage::inst().start();
    listenToLifecycle();
    setAutoOrients(true);
    if (statics().ONLY_LANDSCAPE) {
        listen(screen, NativeStage::ORIENTATION_CHANGE, [this](Event& event) { onOrientationChanging(event); });
    }
}

void LVShellApp::listenToLifecycle() {
    auto& stage = Stage::inst();
    listen(stage, LVMain::APP_INITED, [this] { onAppInited(); });
    listenOnce(stage, LVMain::APP_STARTUP_COMPLETE, [this] { onAppStartupComplete(); });
    listen(stage, LVMain::APP_ACTIVATED, [this] { onAppActivated(); });
    listen(stage, LVMain::APP_DEACTIVATING, [this] { onAppDeactivating(); });
}

void LVShellApp::initAnalytics() {
    Analytics::addDelegate(std::make_shared<TraceDelegate>());
    Analytics::init();
    listen(application(), Application::UNCAUGHT_ERROR, [](Event& event) {
        const std::runtime_error error(*event.data<std::string>());
        Analytics::logError(error, "Uncaught Error: {0}", error.what());
    });
}

void LVShellApp::onAppStartupComplete() {
    startAppExecution();
}

void LVShellApp::startAppExecution() {
    if (LVMain* launcher = LVMain::current()) {
        launcher->after(0.2s, [launcher] {
            launcher->showHeader();
            launcher->expandMenu();
        });
        launcher->startWatermark();
    }
}

void LVShellApp::onAppActivated() {
    setAutoOrients(true);
    Stage::inst().start();
}

void LVShellApp::onAppDeactivating() {
    setAutoOrients(false);
    Stage::inst().stop();
}

void LVShellApp::setAutoOrients(bool autoOrients) {
    if (statics().ONLY_LANDSCAPE) {
        NativeStage::inst().setAutoOrients(autoOrients);
    }
}

void LVShellApp::onResize() {
    const auto& screen = NativeStage::inst();
    const double pixelsPerPoint = device().facts().contentScale;
    LVMain::updateSplash(screen);
    LVMain::updateDefaultViewport(screen.size().width / pixelsPerPoint, screen.size().height / pixelsPerPoint);
}

void LVShellApp::onOrientationChanging(Event& event) {
    if (isPortrait(*event.data<Orientation>())) {
        event.preventDefault();
    }
}

}  // namespace lv
