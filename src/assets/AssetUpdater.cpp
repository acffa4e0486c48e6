#include "assets/AssetUpdater.h"

#include "core/QMData.h"
#include "core/QMGlobals.h"
#include "core/QMLogger.h"
#include "core/QMScreenManager.h"
#include "core/QMWatermarkController.h"
#include "display/popups/UpdatePopups.h"
#include "display/screens/ScreenHome.h"
#include "display/screens/ScreenUpdating.h"
#include "events/QMEvent.h"
#include "platform/runtime/Application.h"

namespace qm {

AssetUpdater::AssetUpdater() : Singleton("Error: Use AssetUpdater.inst instead of the new keyword.") {}

void AssetUpdater::init(std::string_view appDefaultFilePath, std::string_view /*appRoute*/, std::string checkURL) {
    _checkUrl = std::move(checkURL);
    _findings = {};
    _watch.setWarnOnMobileData(true);
    _shown = false;
    _ready = false;
    if (!QMGlobals::CONFIG_XML()) {
        const std::optional<ConfigDocument> saved = ConfigDocument::saved();
        (saved ? *saved : ConfigDocument::shipped(applicationFolder() / appDefaultFilePath)).putInForce();
    }
    loadRemoteXML();
}

void AssetUpdater::loadRemoteXML() {
    ConfigDocument::fetch(*this, _checkUrl, [this](const std::optional<ConfigDocument>& remote) {
        if (remote) {
            accept(*remote);
        }
        _ready = true;
        dispatch(QMEvent::ASSETS_INIT_COMPLETE);
    });
}

void AssetUpdater::accept(const ConfigDocument& remote) {
    remote.save();
    remote.putInForce();
    const std::optional<Version> installed = QMData::inst().getInstallVersion();
    const std::optional<WallTime> storedDate = QMData::inst().getUpdateDate();
    const std::optional<WallTime> remoteDate = remote.timestamp();
    _findings = {.remoteDate = remoteDate,
                 .forceUpdate = remote.forceUpdate(),
                 .forceClose = remote.forceClose(),
                 .appUpdate = installed && *installed < remote.version(),
                 .updateEpisodes = remoteDate && storedDate && *remoteDate > *storedDate,
                 .lowDisk = remote.isDiskLow()};
    _watch.setWarnOnMobileData(remote.warn3g());
}

Ref<AbstractPopup> AssetUpdater::show() {
    if (std::exchange(_shown, true)) {
        return nullptr;
    }
    QMScreenManager& screens = QMScreenManager::inst();
    if (_findings.appUpdate && _findings.forceUpdate) {
        return screens.showPopup<PopupUpdateForceUpdate>();
    }
    if (_findings.forceClose) {
        return screens.showPopup<PopupUpdateForceClose>();
    }
    if (_findings.appUpdate) {
        return screens.showPopup<PopupUpdateApp>();
    }
    return _findings.updateEpisodes ? screens.showPopup<PopupUpdateEpisodes>() : nullptr;
}

void AssetUpdater::update(bool force) {
    if (force || _findings.updateEpisodes) {
        start({.episodes = true, .global = true});
    }
}

void AssetUpdater::forceEpisodesUpdate() {
    QMWatermarkController::inst().setDownloadOutstanding(true);
    start({.episodes = true});
}

void AssetUpdater::forceGlobalUpdate() {
    start({.global = true});
}

void AssetUpdater::start(Packs packs) {
    if (isUpdating()) {
        QMLogger::log(this, "UPDATE ALREADY RUNNING");
        return;
    }
    packs = settleMixedContent(packs);
    if (_findings.lowDisk) {
        QMScreenManager::inst().showPopup<PopupUpdateLowMemory>();
        return;
    }
    _watch.start();
    if (_watch.isLost()) {
        return;
    }
    QMScreenManager::inst().whenNoScreenPending(*this, [] { QMScreenManager::inst().showScreen<ScreenUpdating>(); });
    QMWatermarkController::inst().stop();
    startJobs(packs);
}

AssetUpdater::Packs AssetUpdater::settleMixedContent(Packs asked) {
    if (_contentMixed && !_mixGivenUp) {
        if (settleInterruptedUpdate(*this, QMGlobals::EPISODES_DIR())) {
            _contentMixed = false;
        } else {
            // Until both packs have gone in, a kill leaves content that the next start installs anew.
            _mixGivenUp = true;
            QMData::inst().saveInstallVersion(std::nullopt);
        }
    }
    return _contentMixed ? Packs{.episodes = true, .global = true} : asked;
}

void AssetUpdater::startJobs(Packs packs) {
    const ConfigDocument document = ConfigDocument::inForce();
    _incomingDate = packs.episodes ? _findings.remoteDate : std::nullopt;
    _completedJobs = 0;
    _jobs.clear();
    if (packs.episodes) {
        _jobs.push_back(downloadJob(document.episodesUrl()));
    }
    if (packs.global) {
        _jobs.push_back(downloadJob(document.globalUrl()));
    }
    for (const auto& job : _jobs) {
        listen(*job, Event::COMPLETE, [this] { jobCompleted(); });
        listen(*job, AssetLoader2::IO_ERROR, [this] { jobFailed(); });
    }
    AssetLoader2::loadTogether(_jobs);
}

void AssetUpdater::jobCompleted() {
    if (++_completedJobs < _jobs.size()) {
        return;
    }
    if (_incomingDate) {
        QMData::inst().saveUpdateDate(_incomingDate);
    }
    if (std::exchange(_contentMixed, false)) {
        QMLogger::log(this, "MIXED CONTENT LAID ANEW");
        QMData::inst().saveInstallVersion(Version::parse(Application::version()));
        _mixGivenUp = false;
    }
    QMWatermarkController::inst().setDownloadOutstanding(false);
    _watch.stop();
    showHome();
}

void AssetUpdater::jobFailed() {
    // A roll-back that failed leaves its journal for the next start, and meanwhile a mix of the old and the new set.
    if (!_contentMixed && StagedFiles::isUnsettled(QMGlobals::EPISODES_DIR())) {
        QMLogger::log(this, "UNABLE TO ROLL BACK THE UPDATE: THE CONTENT COUNTS AS MISSING");
        _contentMixed = true;
    }
    if (const auto notice = QMScreenManager::inst().showPopup<PopupUpdateError>()) {
        listenOnce(*notice, Event::CLOSE, [this] { showHome(); });
    } else {
        showHome();
    }
    discard(_jobs);
}

void AssetUpdater::networkLost() {
    discard(_jobs);
    // Together and in this order, because the notice closes with any later change of screen.
    QMScreenManager::inst().whenNoScreenPending(*this, [] {
        QMScreenManager::inst().showScreen<ScreenHome>();
        QMScreenManager::inst().showPopup<PopupUpdateConnectionLost>();
    });
}

void AssetUpdater::showHome() {
    // A fast update ends while its own screen is still pending, when a plain request would be dropped.
    QMScreenManager::inst().whenNoScreenPending(*this, [] { QMScreenManager::inst().showScreen<ScreenHome>(); });
}

}  // namespace qm
