#include "display/screens/AbstractScreen.h"

#include "assets/AssetUpdater.h"
#include "assets/CoreAssets.h"
#include "core/QMEpisode.h"
#include "core/QMGlobals.h"
#include "core/QMLogger.h"
#include "core/QMWatermarkController.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Text.h"

namespace qm {

AbstractScreen::AbstractScreen(std::string_view id)
    : _textureDir(QMGlobals::GLOBAL_DIR() / QMGlobals::textureFolder(id)),
      _globalDir(QMGlobals::GLOBAL_DIR()),
      _episodeDir(QMGlobals::EPISODE_PATH(QMWatermarkController::episodeID())),
      _id(id) {
    QMLogger::log(this, "CREATING SCREEN:", _id);
    QMLogger::log(this, "ASSET PATH:", _textureDir);
    QMLogger::log(this, "EPISODE PATH:", _episodeDir);
    QMLogger::log(this, "GLOBAL PATH:", _globalDir);
}

bool AbstractScreen::canLoad() const {
    return listFolder(_textureDir).size() > 1 && !AssetUpdater::inst().isContentMixed();
}

void AbstractScreen::setData(const ScreenData& data) {
    if (!data.state.empty()) {
        setState(data.state);
    }
}

void AbstractScreen::load() {
    if (!_isLoaded) {
        QMLogger::log(this, "LOAD SCREEN:", _id);
        getAssets();
    }
}

void AbstractScreen::getAssets() {
    QMLogger::log(this, "GET ASSETS:", QMGlobals::SCALE_FACTOR());
    _assets = make<AssetStore>(QMGlobals::SCALE_FACTOR());
    loadAssets();
    _assets->load(*this, [this](double progress) {
        if (progress == 1) {
            afterFrames(10, [this] { ready(); });
        }
    });
}

void AbstractScreen::useSharedAssets(Ref<AssetStore> assets) {
    _assets = std::move(assets);
    _canDestroyAssets = false;
    ready();
}

void AbstractScreen::loadAll(const std::filesystem::path& folder) {
    _assets->enqueue(folder);
}

void AbstractScreen::loadTexture(const std::filesystem::path& path) {
    _assets->enqueue(_textureDir / path);
}

void AbstractScreen::loadAsset(const std::filesystem::path& path) {
    _assets->enqueue(_globalDir / path);
}

void AbstractScreen::loadData(const std::filesystem::path& path) {
    loadAsset("data" / path);
}

void AbstractScreen::ready() {
    auto& core = CoreAssets::inst();
    QMLogger::log(this, "CORE ASSETS LOADED:", core.isLoaded());
    if (QMEpisode::isLoading()) {
        auto& episode = QMEpisode::inst();
        const auto resume = [this, &episode] {
            stopListening(episode, Event::COMPLETE);
            stopListening(episode, QMEpisode::FAILED);
            ready();
        };
        listen(episode, Event::COMPLETE, resume);
        listen(episode, QMEpisode::FAILED, resume);
    } else if (!core.isLoaded()) {
        listenOnce(core, Event::COMPLETE, [this] { ready(); });
    } else {
        QMLogger::log(this, "READY");
        init();
    }
}

void AbstractScreen::initalised() {
    addChildren();
    addListeners();
    QMLogger::log(this, "INITALISED");
    _isLoaded = true;
}

void AbstractScreen::setState(std::string_view state, std::string_view id) {
    QMLogger::log(this, "SET STATE:", state, "-", id.empty() ? "null" : id);
    if (isDisposed() || !_canSetState || !canSetState(state, id)) {
        return;
    }
    std::string lowerState = lowerCase(state);
    std::string lowerID = lowerCase(id);
    if (!id.empty() && lowerState == _state && lowerID == _stateID) {
        return;
    }
    _rawState = state;
    _rawStateID = id;
    _lastState = std::exchange(_state, std::move(lowerState));
    _stateID = std::move(lowerID);
    if (_isLoaded) {
        updateState();
    }
}

void AbstractScreen::leave() {
    const bool wasBuilt = std::exchange(_isLoaded, false);
    QMLogger::log(this, "LEAVE SCREEN:", _id);
    for (Handle& handle : std::exchange(_untilLeave, {})) {
        handle.cancel();
    }
    if (wasBuilt) {
        removeListeners();
    }
}

void AbstractScreen::unload() {
    QMLogger::log(this, "UNLOAD SCREEN:", _id);
    const auto held = weak_from_this().lock();
    dispose();
    if (const auto assets = std::exchange(_assets, nullptr); assets && _canDestroyAssets) {
        assets->dispose();
    }
    _id.clear();
    _isLoaded = false;
    destroy();
}

void CoreScreen::getAssets() {
    useSharedAssets(CoreAssets::inst().assets());
}

}  // namespace qm
