/*
 * Brings the app up in two stages. Construction copies device facts from `LVMain` into the globals
 * and `QMMain`; `addedToStage` then settles orientation, splash and viewport before it starts the
 * stage and adds `QMMain`. `launch` begins this by adding a `quagmarsh` to the native stage. Later
 * events refresh the splash or switch the sound.
 */
#include "app/QuagmarshApp.h"

#include "core/QMAnalytics.h"
#include "core/QMGlobals.h"
#include "core/QMLogger.h"
#include "core/QMMain.h"
#include "core/QMScreenRes.h"
#include "framework/LVMain.h"
#include "platform/runtime/Application.h"
#include "platform/scene/Stage.h"
#include "sound/QMSound.h"

namespace qm {
namespace {

constexpr Point DESIGN_SIZE{1024, 768};

}  // namespace

QuagmarshApp::QuagmarshApp() {
    QMGlobals::setScaleFactor(lv::LVMain::statics().desiredContentScaleFactor);
    QMMain::statics().platform_low_hardware_memory = lv::LVMain::statics().platform_low_hardware_memory;
    statics().ONLY_LANDSCAPE = true;
}

void QuagmarshApp::initAnalytics() {
    QMAnalytics::inst().init(this);
}

void QuagmarshApp::addedToStage() {
    initAnalytics();

    auto& screen = NativeStage::inst();
    listen(screen, NativeStage::RESIZE, [this] { onResize(); });
    QMLogger::log("[object QMScreenRes] STAGE START ORIENTATION:", platform::toString(screen.orientation()));
    // A start in portrait is turned to the right; one in landscape keeps the side it has.
    if (isPortrait(screen.orientation())) {
        screen.setOrientation(Orientation::rotatedRight);
    }
    screen.setQuality(RenderQuality::medium);
    QMMain::createSplash();

    // Must precede `createSmartViewport`, which is given no size of its own.
    QMScreenRes::init(DESIGN_SIZE.x, DESIGN_SIZE.y);
    const Rect viewport = QMScreenRes::createSmartViewport();
    QMLogger::log(this, "VIEWPORT:",
                  fmt::format("(x={}, y={}, w={}, h={})", viewport.x, viewport.y, viewport.width, viewport.height));
    Stage::inst().setViewport(viewport);
    listenToLifecycle();
    Stage::inst().start();
    Stage::inst().add<QMMain>();
}

void QuagmarshApp::startAppExecution() {
    after(0.15s, Application::collectGarbage);
}

void QuagmarshApp::onResize() {
    QMMain::updateSplash();
}

void QuagmarshApp::onAppActivated() {
    QMLogger::log(this, "ACTIVATED");
    LVShellApp::onAppActivated();
    QMSound::inst().activate();
}

void QuagmarshApp::onAppDeactivating() {
    QMLogger::log(this, "DEACTIVATED");
    LVShellApp::onAppDeactivating();
    QMSound::inst().deactivate();
}

// The base constructor has already set this flag to true, so false is the value that a launched
// app runs with.
quagmarsh::quagmarsh() {
    statics().ONLY_LANDSCAPE = false;
}

void quagmarsh::launch() {
    NativeStage::inst().add<quagmarsh>();
}

}  // namespace qm
