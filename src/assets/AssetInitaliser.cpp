#include "assets/AssetInitaliser.h"

#include "core/QMData.h"
#include "core/QMGlobals.h"
#include "core/QMLogger.h"
#include "core/QMScreenManager.h"
#include "display/popups/UpdatePopups.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Files.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

void prepareContentRoot() {
    std::error_code seenByTheJobs;
    fs::create_directories(QMGlobals::EPISODES_DIR(), seenByTheJobs);
    setExcludedFromBackup(QMGlobals::EPISODES_DIR(), true);
    Files::inst().writeAsync(QMGlobals::EPISODES_DIR() / ".nomedia", "");
}

/// What the app's downloads and a kill in one of its writes may leave beside its files, by the exact names that they
/// take. The content root may be a link to the user's own folder, whose other files are never the app's. Each store
/// clears its own.
std::vector<fs::path> ownLeftovers() {
    std::vector<fs::path> files;
    if (const std::optional<ConfigDocument> saved = ConfigDocument::saved()) {
        for (const fs::path& entry : listFolder(QMGlobals::EPISODES_DIR())) {
            const std::string name = entry.filename().string();
            if (isDownloadName(name, saved->episodesUrl()) || isDownloadName(name, saved->globalUrl())) {
                files.push_back(entry);
            }
        }
    }
    for (const fs::path& written : {ConfigDocument::savedFile(), QMGlobals::EPISODES_DIR() / ".nomedia"}) {
        files.push_back(temporaryFileOf(written));
    }
    return files;
}

}  // namespace

AssetInitaliser::AssetInitaliser() : Singleton("Error: Use AssetInitaliser.inst instead of the new keyword.") {}

void AssetInitaliser::init(const std::string& appDefaultFilePath, std::string configURL) {
    _shippedFolder = applicationFolder() / appDefaultFilePath;
    _configUrl = std::move(configURL);
    finishInterruptedJobs();

    const bool episodesMissing = isMissing(QMGlobals::EPISODE_ROOT_PATH());
    const bool globalMissing = isMissing(QMGlobals::GLOBAL_DIR());
    const bool configMissing = !isThere(ConfigDocument::savedFile());
    const std::optional<bool> outdated = isInstallOutdated();
    if (outdated && (*outdated || globalMissing)) {
        // Replaced anyway, if they can be removed at all.
        removeContentFolder(QMGlobals::EPISODE_ROOT_PATH());
        removeContentFolder(QMGlobals::GLOBAL_DIR());
    }
    _lowDisk = ConfigDocument::shipped(_shippedFolder).isDiskLow();
    _versionUnreadable = !outdated;
    _setupRequired = outdated.value_or(false) || configMissing || episodesMissing || globalMissing;
}

std::optional<bool> AssetInitaliser::isInstallOutdated() {
    const std::optional<Version> installed = QMData::inst().getInstallVersion();
    if (installed) {
        return *installed < Version::parse(Application::version());
    }
    if (QMData::inst().canReadInstallProperties()) {
        return true;
    }
    // The properties may record an update that the content on disk holds, and would record nothing that is laid now:
    // once they are back, the content would be older than they say, and the update would never be offered again.
    QMLogger::log(this, "INSTALL VERSION UNREADABLE: NOTHING IS REMOVED OR LAID UNTIL IT CAN BE READ");
    return std::nullopt;
}

bool AssetInitaliser::isMissing(const fs::path& folder) {
    if (!leadsNowhere(folder)) {
        return !isThere(folder);
    }
    // The user's arrangement, which is kept: what it holds counts as missing until it can be seen again, and nothing
    // is laid in its place.
    QMLogger::log(this, "CONTENT FOLDER IS A LINK THAT LEADS NOWHERE, KEPT:", folder);
    return false;
}

void AssetInitaliser::removeContentFolder(const fs::path& folder) {
    if (!leadsNowhere(folder)) {
        std::ignore = Files::inst().remove(folder);
    }
}

void AssetInitaliser::setupFirstPlay() {
    const ConfigDocument shipped = ConfigDocument::shipped(_shippedFolder);
    shipped.putInForce();
    if (_versionUnreadable) {
        // As after a failed installation, the next start tries again.
        QMLogger::log(this, "UNABLE TO INSTALL: THE INSTALL VERSION CANNOT BE RECORDED");
        showBlocking<PopupUpdateError>();
        return;
    }
    _fetch = ConfigDocument::fetch(*this, _configUrl, [this, shipped](const std::optional<ConfigDocument>& remote) {
        install(remote.value_or(shipped));
    });
}

void AssetInitaliser::finishInterruptedJobs() {
    // The folders that the content jobs fill.
    for (const fs::path& destination :
         {QMGlobals::EPISODES_DIR(), QMGlobals::EPISODE_ROOT_PATH(), QMGlobals::GLOBAL_DIR()}) {
        if (!settleInterruptedUpdate(*this, destination)) {
            // Until the content is whole again it counts as damaged, and the install version goes, so that this
            // start and every one until an installation has completed installs anew.
            QMData::inst().saveInstallVersion(std::nullopt);
        }
    }
    for (const fs::path& file : ownLeftovers()) {
        Files::inst().removeLeftover(file);
    }
}

double AssetInitaliser::progress() {
    if (_jobs.empty()) {
        return 0;
    }
    _lastProgress = std::max(_lastProgress, meanProgress(_jobs));
    return _lastProgress;
}

template <class Popup>
void AssetInitaliser::showBlocking() {
    // There is no app behind the installer's notices to go back to.
    const auto notice =
        QMScreenManager::inst().showPopup<Popup>({.closeWithScreen = false, .canClose = false, .canOverride = false});
    if (notice) {
        // Only a Retry button closes one, and only once it has gone can it come back.
        _notice = listenOnce(*notice, Event::CLOSE, [this] { setupFirstPlay(); });
    } else if (!_notice.isActive()) {
        // The detector listens already, so its help panel may be in the way.
        _notice = after(1s, [this] {
            _notice.cancel();
            showBlocking<Popup>();
        });
    }
}

void AssetInitaliser::install(const ConfigDocument& document) {
    document.putInForce();
    document.save();
    prepareContentRoot();
    if (_lowDisk) {
        showBlocking<PopupUpdateLowMemory>();
        return;
    }
    const bool lostBefore = _watch.isLost();
    _watch.start();
    if (_watch.isLost()) {
        if (lostBefore) {
            networkLost();  // the watch reports a loss only once
        }
        return;
    }
    _exiting = listen(application(), Application::EXITING, [this](Event& event) {
        event.preventDefault();
        cancel();
        application().exit();
    });
    // Until the last job has completed the content is not whole, even if the process is killed without a word.
    QMData::inst().saveInstallVersion(std::nullopt);
    makeJobs(document);
    _lastProgress = 0;
    startJob(0);
}

void AssetInitaliser::makeJobs(const ConfigDocument& document) {
    const fs::path episodes = _shippedFolder / "episodes";
    const fs::path global = _shippedFolder / "global";
    if (isThere(episodes) && isThere(global)) {
        // The remote document may announce newer content than was shipped, which must stay due.
        QMData::inst().saveUpdateDate(ConfigDocument::shipped(_shippedFolder).timestamp());
        _jobs = {make<AssetLoader2>(episodes, QMGlobals::EPISODE_ROOT_PATH()),
                 make<AssetLoader2>(global, QMGlobals::GLOBAL_DIR())};
        return;
    }
    QMData::inst().saveUpdateDate(document.timestamp());
    _watch.setWarnOnMobileData(document.warn3g());
    _jobs = {downloadJob(document.globalUrl()), downloadJob(document.episodesUrl())};
}

void AssetInitaliser::startJob(std::size_t index) {
    if (index == _jobs.size()) {
        complete();
        return;
    }
    const Ref<AssetLoader2> job = _jobs[index];  // held: a job may end, and be discarded, inside load()
    listen(*job, Event::COMPLETE, [this, index] {
        Application::collectGarbage();
        startJob(index + 1);
    });
    listen(*job, AssetLoader2::IO_ERROR, [this] {
        showBlocking<PopupUpdateError>();
        cancel();
    });
    job->load();
}

void AssetInitaliser::complete() {
    _watch.stop();
    _exiting.cancel();
    QMData::inst().saveInstallVersion(Version::parse(Application::version()));
    discard(_jobs);
    dispatch(Event::COMPLETE);
}

void AssetInitaliser::networkLost() {
    cancel();
    showBlocking<PopupUpdateConnectionLost>();
}

void AssetInitaliser::cancel() {
    _fetch.cancel();
    discard(_jobs);
    QMData::inst().saveInstallVersion(std::nullopt);
    QMData::inst().saveUpdateDate(std::nullopt);
}

}  // namespace qm
