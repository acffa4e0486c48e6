#include "framework/LVMain.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "framework/LVShellApp.h"
#include "framework/LauncherHeader.h"
#include "framework/LauncherMenu.h"
#include "framework/LumivaneBackground.h"
#include "framework/analytics/Analytics.h"
#include "framework/controls/ControlFactory.h"
#include "framework/watermark/LumivaneWatermarkDelegate.h"
#include "framework/watermark/WatermarkManager.h"
#include "platform/runtime/Application.h"

namespace lv {
namespace {

using namespace platform;

constexpr Seconds START_UP_PAUSE = 0.15s;
constexpr double PROGRESS_HEIGHT = 4;

constexpr char SAMPLE_EVENTS[] = R"(<Lumivane>
  <event id="sample-ID0001" type="sample-type0001" begin="00:00:15:000" end="00:00:20:000"/>
  <event id="sample-ID0002" type="sample-type0002" begin="00:00:25:000" end="00:00:35:000"/>
  <event id="sample-ID0003" type="sample-type0003" begin="00:00:35:000" end="00:00:45:000"/>
</Lumivane>)";

void determineBackgroundNeeds() {
    constexpr double BACKGROUND_SIDE = 1024;
    auto& statics = LVMain::statics();
    const DeviceFacts& facts = device().facts();
    const bool isDense = statics.desiredContentScaleFactor > 1;

    statics.needs2xBackground = !facts.isPhone && (facts.contentScale > 1 || isDense);
    if (facts.isPhone) {
        const double enlargement = std::max(std::max(facts.screen.width, facts.screen.height) / BACKGROUND_SIDE, 1.0);
        statics.backgroundScaleDown = (isDense ? 1 : 2) / enlargement;
    }
    Analytics::logDetail("Background needs: {0} scale: {1}", statics.needs2xBackground ? "2x" : "1x",
                         statics.backgroundScaleDown);
}

std::filesystem::path backgroundFile() {
    return LVMain::statics().needs2xBackground ? LumivaneBackground2x::LumivaneBackground()
                                               : LumivaneBackground1x::LumivaneBackground();
}

void centre(DisplayObject& object, double width, double height) {
    object.setPosition((width - object.width()) / 2, (height - object.height()) / 2);
}

void logLaunch() {
    const auto& statics = LVMain::statics();
    const auto properties =
        LVShellApp::launchRecord(statics.desiredContentScaleFactor, statics.platform_low_hardware_memory);
    Analytics::logEvent("App-Launched", &properties);
}

void logWatermarkEvents(Object& owner) {
    using Hub = WatermarkManager;
    auto& hub = Hub::instance();
    const auto plain = [&](std::string_view type, std::string_view message) {
        owner.listen(hub, type, [message] { Analytics::logDetail(message); });
    };
    const auto withNumber = [&](std::string_view type, std::string_view message) {
        owner.listen(hub, type, [message](Event& event) { Analytics::logDetail(message, *event.data<double>()); });
    };
    const auto withTimedEvent = [&](std::string_view type, std::string_view message) {
        owner.listen(hub, type, [message](Event& event) {
            const auto& timed = *event.data<Hub::TimedEvent>();
            Analytics::logDetail(message, timed.eventID, timed.eventType, timed.timestamp);
        });
    };
    plain(Hub::FIRST_SYNC, "WM First sync");
    plain(Hub::LOST_SYNC, "WM Lost sync");
    plain(Hub::XML_LOADED, "WM XML loaded successfully");
    withNumber(Hub::AUDIO_MONITOR_EVENT, "WM Audio Monitor Event: {0}");
    withNumber(Hub::RE_SYNC, "WM Resync, timestamp: {0}");
    withNumber(Hub::TIME_SHIFTED, "WM timeshift detected, delta: {0}");
    withNumber(Hub::TIME_FIRST, "WM first time reported: {0}");
    withTimedEvent(Hub::EVENT_STARTED, "WM Event started id: {0} type: {1}  heartbeat: {2}");
    withTimedEvent(Hub::EVENT_ENDED, "WM Event ended id: {0} type: {1}  heartbeat: {2}");
    owner.listen(hub, Hub::CONFIDENCE_LEVEL_CHANGED, [&hub](Event& event) {
        if (hub.reportedFirstHeartbeat()) {
            Analytics::logDetail("WM Confidence level changed: {0}  last heartbeat: {1}", *event.data<std::string>(),
                                 hub.heartbeatTime());
        }
    });
}

}  // namespace

LVMain* LVMain::current() {
    const auto& roots = Stage::inst().children();
    return roots.empty() ? nullptr : dynamic_cast<LVMain*>(roots.front().get());
}

// The splash

void LVMain::createSplash(NativeStage& screen) {
    if (!statics().sWantsSplash || statics().splash) {
        return;
    }
    determineBackgroundNeeds();
    Analytics::logDetail("Creating native splash...");
    statics().splash = screen.add<Image>(loadTextureNow(backgroundFile()));
    statics().splash->setScale(1 / statics().backgroundScaleDown);
    updateSplash(screen);
}

void LVMain::updateSplash(const NativeStage& screen) {
    if (const auto& splash = statics().splash) {
        centre(*splash, screen.size().width, screen.size().height);
    }
}

void LVMain::destroySplash() {
    if (const auto splash = std::exchange(statics().splash, nullptr)) {
        splash->dispose();
    }
    Analytics::logDetail("Destroying native splash...");
    statics().sWantsSplash = false;
}

// Start-up

LVMain::LVMain()
    : _assets(statics().desiredContentScaleFactor),
      _viewportWidth(statics().defaultViewportWidth),
      _viewportHeight(statics().defaultViewportHeight) {
    listenOnce(*this, ADDED_TO_STAGE, [this] { onAddedToStage(); });
    listen(Stage::inst(), Stage::CONTEXT_CREATED, [this] { forceViewportRefresh(); });
}

void LVMain::onAddedToStage() {
    logLaunch();
    updateViewport(statics().defaultViewportWidth, statics().defaultViewportHeight);
    _assets.enqueue(backgroundFile());
    _assets.enqueue(applicationFolder() / fmt::format("assets/init/{0}x", statics().desiredContentScaleFactor));
    _assets.load(*this, [this](double progress) {
        if (progress >= 1) {
            after(START_UP_PAUSE, [this] { createContent(); });
        }
    });
}

void LVMain::createContent() {
    _background = add<Image>(_assets.texture(_backgroundName));
    forceViewportRefresh();
    listen(application(), Application::EXITING, [this] { bubble(APP_EXITING); });
    listen(application(), Application::ACTIVATE, [this] { bubble(APP_ACTIVATED); });
    listen(application(), Application::DEACTIVATE, [this] { bubble(APP_DEACTIVATING); });
    after(START_UP_PAUSE, [this] {
        destroySplash();
        after(START_UP_PAUSE, [this] { createUI(); });
    });
    Application::collectGarbage();
}

void LVMain::createUI() {
    Application::collectGarbage();
    ControlFactory::initDefaults();
    add<Sprite>()->setName("content");
    _header = add<LauncherHeader>(_assets);
    _menu = add<LauncherMenu>(_assets);

    const auto progressBar = add<Sprite>();
    progressBar->setTouchable(false);
    _progressBackground =
        progressBar->add<Image>(ControlFactory::getSkinTexture(ControlFactory::NAME_SKIN_LOADING_BACKGROUND));
    _progressForeground =
        progressBar->add<Image>(ControlFactory::getSkinTexture(ControlFactory::NAME_SKIN_LOADING_FORGROUND));

    forceViewportRefresh();
    bubble(APP_INITED);
    after(START_UP_PAUSE, [this] { bubble(APP_STARTUP_COMPLETE); });
}

// Layout

void LVMain::updateDefaultViewport(double width, double height) {
    if (LVMain* launcher = current()) {
        launcher->updateViewport(width, height);
    }
    statics().defaultViewportWidth = width;
    statics().defaultViewportHeight = height;
}

void LVMain::updateViewport(double width, double height) {
    _viewportWidth = width;
    _viewportHeight = height;
    const double pixelsPerPoint = device().facts().contentScale;
    const Rect pixels{0, 0, width * pixelsPerPoint, height * pixelsPerPoint};
    const double scale = statics().desiredContentScaleFactor;

    auto& stage = Stage::inst();
    stage.setStageSize(std::floor(pixels.width / scale), std::floor(pixels.height / scale));
    stage.setViewport(pixels);
    placeBackground();
    if (isUIReady()) {
        _header->setX(std::round((stage.area().width - LauncherHeader::WIDTH) / 2));
        _menu->fit(stage.area());
        updateProgressBar();
    }
}

void LVMain::placeBackground() {
    if (_background) {
        const Rect& stage = Stage::inst().area();
        _background->setScale(1 / statics().backgroundScaleDown);
        centre(*_background, stage.width, stage.height);
    }
}

void LVMain::replaceBackgroundTexture(const std::string& name, bool disposePrevious) {
    const Texture texture = _assets.findTexture(name);
    if (!texture) {
        return;
    }
    if (_background) {
        _background->setTexture(texture);
        placeBackground();
    }
    if (disposePrevious && name != _backgroundName) {
        _assets.removeTexture(_backgroundName);
    }
    _backgroundName = name;
}

void LVMain::setCurrentProgress(double progress) {
    _currentProgress = progress;
    if (isUIReady()) {
        updateProgressBar();
    }
}

void LVMain::updateProgressBar() {
    const Rect& stage = Stage::inst().area();
    const bool hasProgress = _currentProgress > 0;
    _progressBackground->parent()->setY(stage.height - PROGRESS_HEIGHT);
    _progressBackground->setSize(stage.width, PROGRESS_HEIGHT);
    _progressForeground->setSize(hasProgress ? stage.width * _currentProgress : 0.001, PROGRESS_HEIGHT);
    _progressForeground->setVisible(hasProgress);
}

// The header and the menu

void LVMain::showHeader() {
    if (isUIReady()) {
        _header->show();
    }
}

void LVMain::hideHeader() {
    if (isUIReady()) {
        _header->hide();
    }
}

void LVMain::turnMenuOff() {
    if (isUIReady()) {
        _menu->slideTo(MenuState::MENU_OFF);
    }
}

void LVMain::collapseMenu() {
    if (isUIReady()) {
        _menu->slideTo(MenuState::MENU_COLLAPSED);
    }
}

void LVMain::expandMenu() {
    if (isUIReady()) {
        _menu->slideTo(MenuState::MENU_EXPANDED);
    }
}

// The detector

void LVMain::configureWatermark() {
    constexpr int PAYLOAD_BITS = 10;
    constexpr int TIMESTAMP_BITS = 10;
    WatermarkManager::instance().setDelegate(make<LumivaneWatermarkDelegate>(PAYLOAD_BITS, TIMESTAMP_BITS));
}

void LVMain::startWatermark() {
    auto& hub = WatermarkManager::instance();
    if (!hub.delegate()) {
        configureWatermark();
    }
    if (!std::exchange(_hearsWatermark, true)) {
        logWatermarkEvents(*this);
        listen(hub, WatermarkManager::CONTENT_FOUND, [this](Event& event) { onContentFound(*event.data<double>()); });
    }
    hub.init();
    if (isUIReady()) {
        _header->showListening();
    }
}

void LVMain::onContentFound(double contentId) {
    if (isUIReady()) {
        _header->showConnected();
    }
    Analytics::logDetail("WM Content found: {0}", contentId);
    WatermarkManager::instance().loadEventsFromXML(SAMPLE_EVENTS, true);
}

}  // namespace lv
