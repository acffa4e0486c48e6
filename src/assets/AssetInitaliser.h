#pragma once

#include "assets/AssetLoader2.h"
#include "assets/ConfigDocument.h"
#include "assets/NetworkWatch.h"
#include "platform/runtime/Run.h"

namespace qm {

/// Decides at each start whether the content must be installed, and installs it: from the application folder when
/// it was shipped there, else from the content server. Sends "complete" when that is done. A failure ends in a
/// notice instead, and the next start installs again.
class AssetInitaliser : public EventDispatcher, public Singleton<AssetInitaliser> {
public:
    AssetInitaliser();

    /// The start-up checks, before anything reads content. An update that a kill cut short is finished or rolled back
    /// here, and what it left is cleared away; one that can go neither way is given up, and the content installed
    /// anew. Content that an older version of the app installed is deleted here.
    void init(const std::string& appDefaultFilePath, std::string configURL);
    bool setupRequired() const { return _setupRequired; }

    /// Starts the installation and returns at once.
    void setupFirstPlay();

    /// From 0 to 1. It never falls during an installation, and is 0 outside one.
    double progress();

private:
    void finishInterruptedJobs();
    /// Whether the installed content is older than the app, or of no known version; none when its version cannot be
    /// read, and so nothing that is installed could be recorded.
    std::optional<bool> isInstallOutdated();
    /// Nothing stands there. A link that leads nowhere is the user's, and no reason to lay the content anew.
    bool isMissing(const std::filesystem::path& folder);
    /// Never a link that leads nowhere.
    static void removeContentFolder(const std::filesystem::path& folder);
    void install(const ConfigDocument& document);
    void makeJobs(const ConfigDocument& document);
    void startJob(std::size_t index);
    void complete();
    void networkLost();
    /// Shows the notice that stops the installation, as soon as the screen manager accepts it.
    template <class Popup>
    void showBlocking();
    void cancel();

    std::filesystem::path _shippedFolder;
    std::string _configUrl;
    NetworkWatch _watch{[this] { networkLost(); }};
    Handle _fetch;
    Handle _exiting;
    /// Active while a notice is on show or waits for its turn.
    Handle _notice;
    ContentJobs _jobs;
    double _lastProgress = 0;
    bool _setupRequired = false;
    /// Nothing is removed or installed in this run.
    bool _versionUnreadable = false;
    bool _lowDisk = false;
};

}  // namespace qm
