/*
 * Drives the launch from the splash to the finished start-up. The splash functions work on shared
 * statics and need no QMMain object. Once the object is on the stage, start() sets the screen size
 * and scale, then starts sound, detector and assets. When the core assets report COMPLETE,
 * coreAssetsLoaded() builds the screen layers and removes the splash, and initComplete() follows
 * at once or after the first installation. QMScreenRes::init must have run before start(), or
 * setting the stage size throws.
 */
#include "core/QMMain.h"

#include <nlohmann/json.hpp>

#include "assets/AssetInitaliser.h"
#include "assets/AssetUpdater.h"
#include "assets/CoreAssets.h"
#include "core/QMAnalytics.h"
#include "core/QMGlobals.h"
#include "core/QMLogger.h"
#include "core/QMNotifications.h"
#include "core/QMScreenManager.h"
#include "core/QMScreenRes.h"
#include "core/QMWatermarkController.h"
#include "display/screens/ScreenBackground.h"
#include "display/screens/ScreenLoading.h"
#include "display/splash/QMSplash.h"
#include "display/ui/QMUI.h"
#include "framework/LVShellApp.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"
#include "platform/scene/Stage.h"
#include "sound/QMSound.h"

namespace qm {
namespace {

constexpr const char* SHIPPED_ASSETS = "assets";

// The test looks for parts of the lower-cased system name, so "Mac OS 10" and "Windows 10" have no
// detector, while "iPhone OS" has one.
bool hasDetector() {
    const std::string os = lowerCase(device().facts().os);
    return os.find("mac os") == std::string::npos && os.find("windows") == std::string::npos;
}

}  // namespace

QMMain::Statics& QMMain::statics() {
    return runState<Statics>();
}

void QMMain::createSplash() {
    Statics& shared = statics();
    if (!shared.sWantsSplash) {
        return;
    }
    const DeviceFacts& facts = device().facts();
    // Phones get the 1x picture whatever their scale; other devices get the 2x one as soon as
    // either scale is above 1.
    shared.needs2xBackground = (facts.contentScale > 1 || QMGlobals::SCALE_FACTOR() > 1) && !facts.isPhone;
    const auto picture = shared.needs2xBackground ? QMSplash2x::Background : QMSplash1x::Background;
    shared.splash = NativeStage::inst().add<Image>(loadTextureNow(QMGlobals::LOCAL_DIR() / picture));
    // The longer side sets the width, so the picture spans the screen in both orientations. On a
    // 768 by 1024 stage it is 1024 wide, and updateSplash() puts it at x = -128 to centre it.
    shared.splash->scaleToWidth(std::max(facts.screen.width, facts.screen.height));
    updateSplash();
}

void QMMain::updateSplash() {
    if (const auto& splash = statics().splash) {
        const PixelSize screen = NativeStage::inst().size();
        splash->setPosition((screen.width - splash->width()) / 2, (screen.height - splash->height()) / 2);
    }
}

void QMMain::destroySplash() {
    // The shared reference is emptied before the image is disposed of, so updateSplash() can no
    // longer reach it and a second call does nothing.
    if (const auto splash = std::exchange(statics().splash, nullptr)) {
        splash->dispose();
    }
    statics().sWantsSplash = false;
}

QMMain::QMMain() {
    listenOnce(*this, ADDED_TO_STAGE, [this] { start(); });
    // A newly created rendering context gets the recorded stage size applied again.
    listen(Stage::inst(), Stage::CONTEXT_CREATED, QMScreenRes::setStageSize);
}

void QMMain::start() {
    logLaunch();
    QMScreenRes::setStageSize();
    followLifecycle();
    // Must come after setStageSize(), which works out the content scale, and before the assets are
    // started, since texture folders are named after this factor. A content scale of 3 is stored
    // as 2.
    QMGlobals::setScaleFactor(QMScreenRes::CONTENT_SCALE());
    QMLogger::log(this, "PROD");

    QMSound::inst().init();
    if (hasDetector()) {
        QMWatermarkController::inst().init(QMGlobals::EPISODE_ROOT_PATH(), QMGlobals::EPISODE_XML_FILE_NAME,
                                           QMGlobals::EPISODE_FOLDER_NAME);
    }
    AssetInitaliser::inst().init(SHIPPED_ASSETS, QMGlobals::UPDATE_CHECK_URL());
    CoreAssets::inst().init();
    listenOnce(CoreAssets::inst(), Event::COMPLETE, [this] { coreAssetsLoaded(); });
}

void QMMain::logLaunch() const {
    const auto record = lv::LVShellApp::launchRecord(QMGlobals::SCALE_FACTOR(), statics().platform_low_hardware_memory);
    QMLogger::log(this, "APP-LAUNCHED", jsonText(record));
}

void QMMain::followLifecycle() {
    listen(application(), Application::EXITING, [this] { bubble(APP_EXITING); });
    listen(application(), Application::ACTIVATE, [this] {
        bubble(APP_ACTIVATED);
        QMAnalytics::inst().appForgrounded();
        NativeStage::inst().setQuality(RenderQuality::medium);
    });
    listen(application(), Application::DEACTIVATE, [this] {
        bubble(APP_DEACTIVATING);
        QMAnalytics::inst().appBackgrounded();
        NativeStage::inst().setQuality(RenderQuality::low);
    });
}

void QMMain::coreAssetsLoaded() {
    auto& screens = QMScreenManager::inst();
    // init() comes first because the calls after it use the root it stores. The background goes in
    // at index 0, under the screen and popup layers, and the UI is added last, above them. The
    // splash goes once these are in place.
    screens.init(*this);
    screens.addBackground<ScreenBackground>();
    screens.addUI<QMUI>();
    destroySplash();

    auto& installer = AssetInitaliser::inst();
    if (installer.setupRequired()) {
        // Listening starts before the loading screen is shown, so a COMPLETE sent during that call
        // is still heard.
        listenOnce(installer, Event::COMPLETE, [this] { initComplete(); });
        screens.showScreen<ScreenLoading>({.state = ScreenLoading::STATE_FIRST_LAUNCH});
    } else {
        initComplete();
        screens.showScreen<ScreenLoading>({.state = ScreenLoading::STATE_STATIC_LOAD});
    }
}

void QMMain::initComplete() {
    bubble(APP_INITED);
    AssetUpdater::inst().init(SHIPPED_ASSETS, QMGlobals::APP_ROOT, QMGlobals::UPDATE_CHECK_URL());
    // Needs the popup layer from QMScreenManager::init and the loaded core textures, which
    // coreAssetsLoaded() has seen to by now.
    QMScreenManager::inst().addKnockout(CoreAssets::texture("black_square"));
    QMNotifications::inst().init();
    after(0.15s, [this] {
        bubble(APP_STARTUP_COMPLETE);
        Application::collectGarbage();
    });
}

}  // namespace qm
