/*
 * Runs the content jobs and gives their owners the helpers to name, settle, average and discard
 * them. `load` chooses by source: a folder is copied, an archive unpacked, and an address
 * downloaded and then unpacked. Archives gather in a batch that jobs may share, and the job that
 * fills it unpacks for all. Each path reports through `finish`, which sends the closing event.
 */
#include "assets/AssetLoader2.h"

#include <algorithm>

#include "assets/ConfigDocument.h"
#include "core/QMGlobals.h"
#include "core/QMLogger.h"
#include "platform/net/Download.h"
#include "platform/net/Unpacker.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Text.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// Counts the first try: after failures one to three the job downloads again, and the fourth ends
// it.
constexpr int MAX_ATTEMPTS = 4;
constexpr std::size_t LONGEST_NAME = 100;

/// Throws when a folder cannot be listed.
std::vector<fs::path> filesToCopy(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry :
         fs::recursive_directory_iterator(folder, fs::directory_options::follow_directory_symlink)) {
        // Paths are kept relative to the folder, so that each file lands at the same place under
        // the destination.
        if (!entry.is_directory() && entry.path().filename() != "swf") {
            files.push_back(entry.path().lexically_relative(folder));
        }
    }
    return files;
}

/// None of the app's own files ends in ".zip".
bool isPlainZipName(std::string_view name) {
    const auto isPlain = [](char c) {
        return platform::isLetter(c) || platform::isDigit(c) || c == '.' || c == '-' || c == '_';
    };
    // No slash is allowed, so the name cannot lead out of the folder.
    return name.ends_with(".zip") && !name.starts_with('.') && name.size() <= LONGEST_NAME &&
           std::ranges::all_of(name, isPlain);
}

/// The address comes from a remote document, so its last segment names the file only when that is safe.
std::string downloadNameFor(const std::string& url) {
    // An address ending in "/e1.zip" gives "e1.zip"; with "/e1.zip?v=2" the question mark fails
    // the check and the file becomes "pack.zip". Without a slash, `rfind` gives `npos`, which plus
    // one is 0, so the whole text is tried.
    const std::string name = url.substr(url.rfind('/') + 1);
    return isPlainZipName(name) ? name : "pack.zip";
}

/// Another download of the run may hold the name, and then one more "_" goes before it.
fs::path downloadFileFor(const std::string& url) {
    fs::path file = QMGlobals::EPISODES_DIR() / downloadNameFor(url);
    // With "e1.zip" and "_e1.zip" both taken, the result is "__e1.zip". `isDownloadName` relies on
    // this pattern to find leftovers.
    while (Download::isTaken(file)) {
        file.replace_filename("_" + file.filename().string());
    }
    return file;
}

}  // namespace

/// The archives that are unpacked in one go, and how to tell each one's job of the outcome.
struct AssetLoader2::Batch {
    // How many archives to wait for. At 1, a job on its own unpacks at once.
    std::size_t size = 1;
    std::vector<fs::path> archives;
    std::vector<Unpacker::Completion> completions;
};

AssetLoader2::AssetLoader2(Source source, fs::path destination)
    : _source(std::move(source)), _destination(std::move(destination)), _batch(std::make_shared<Batch>()) {}

void AssetLoader2::load() {
    // Keeps `is_directory` from throwing: a path that cannot be examined is treated as an archive.
    std::error_code unreadable;
    if (const auto* address = std::get_if<Address>(&_source)) {
        download(*address);
    } else if (const auto& path = std::get<fs::path>(_source); fs::is_directory(path, unreadable)) {
        copy(path);
    } else {
        unpack(path);
    }
}

void AssetLoader2::loadTogether(const ContentJobs& jobs) {
    const auto batch = std::make_shared<Batch>(Batch{.size = jobs.size()});
    for (const auto& job : jobs) {
        // Replaces the job's own batch of one before `load`, which may reach `unpack` before it
        // returns.
        job->_batch = batch;
        job->load();
    }
}

void AssetLoader2::stop() {
    releaseDownload();
    dispose();
}

double AssetLoader2::progress() const {
    if (_complete) {
        return 1;
    }
    // 30 of 120 files copied gives 0.25. `_total` starts at 1, so a job that has not counted its
    // files divides by 1 and not by 0.
    return _download ? _downloadPercent / 100.0 : static_cast<double>(*_copied) / _total;
}

void AssetLoader2::copy(const fs::path& folder) {
    std::vector<fs::path> files;
    try {
        files = filesToCopy(folder);
        fs::create_directories(_destination);
    } catch (const fs::filesystem_error& error) {
        finish(error.what());
        return;
    }
    // An empty folder is a success, reported before `load` returns; listeners must therefore be
    // attached before that call.
    if (files.empty()) {
        finish({});
        return;
    }
    _total = static_cast<int>(files.size());
    // The counter is shared, so copying that runs on after `stop` still has one to write to.
    Unpacker::inst().copy(*this, folder, std::move(files), _destination, _copied,
                          [this](const std::string& error) { finish(error); });
}

void AssetLoader2::download(const Address& address) {
    // Named after the plain address, not the cache-busting one, so that `isDownloadName` can match
    // the file later.
    const fs::path file = downloadFileFor(address.url);
    _downloadPercent = 0;
    _download = make<Download>(cacheBusting(address.url), file, address.allowance);
    listen(*_download, Download::PROGRESS, [this](Event& event) { _downloadPercent = *event.data<int>(); });
    listen(*_download, Download::ERROR,
           [this, address](Event& event) { downloadFailed(address, *event.data<std::string>()); });
    listen(*_download, Event::COMPLETE, [this, file] {
        // `_download` is held until `finish`, which keeps `progress` at 1 during the unpacking.
        _downloadPercent = 100;
        unpack(file);
    });
}

void AssetLoader2::downloadFailed(const Address& address, const std::string& reason) {
    QMLogger::log(this, "DOWNLOAD ERROR:", reason);
    releaseDownload();
    if (++_failedAttempts < MAX_ATTEMPTS) {
        download(address);
    } else {
        finish("every download has failed");
    }
}

void AssetLoader2::unpack(const fs::path& archive) {
    _batch->archives.push_back(archive);
    _batch->completions.emplace_back(guard([this, archive](const std::string& error) {
        // Only a successful unpacking deletes the archive here, and failing to delete it does not
        // turn that success into an error.
        if (error.empty()) {
            std::ignore = Files::inst().remove(archive);
        }
        finish(error);
    }));
    // With three jobs, the first two archives only wait and the third starts the unpacking. A job
    // whose download fails adds none, so the count is not reached and nothing is unpacked.
    if (_batch->archives.size() < _batch->size) {
        return;
    }
    // Holds the batch itself, so the list of completions outlives any job that is let go while
    // they are called.
    const auto tellAll = [batch = _batch](const std::string& error) {
        for (const auto& completion : batch->completions) {
            completion(error);
        }
    };
    Unpacker::inst().unzip(*this, _batch->archives, _destination, reservedNames(), tellAll);
}

void AssetLoader2::releaseDownload() {
    // The member is cleared before `dispose`, so a second call finds nothing to do.
    if (const auto download = std::exchange(_download, nullptr)) {
        download->dispose();
    }
}

// An empty `error` means success. The state is set before the event goes out, so a listener
// already sees the final progress, and nothing follows the dispatch because a listener may discard
// the job.
void AssetLoader2::finish(const std::string& error) {
    releaseDownload();
    _complete = error.empty();
    if (!_complete) {
        QMLogger::log(this, "IO ERROR:", error);
    }
    dispatch(_complete ? Event::COMPLETE : IO_ERROR);
}

// The allowance is read when the job is made, so the right configuration must be in force by then.
Ref<AssetLoader2> downloadJob(std::string url) {
    return make<AssetLoader2>(
        AssetLoader2::Address{.url = std::move(url), .allowance = ConfigDocument::inForce().packAllowance()},
        QMGlobals::EPISODES_DIR());
}

const StagedFiles::ReservedNames& reservedNames() {
    static const StagedFiles::ReservedNames names{std::string(ConfigDocument::FILE_NAME), "data"};
    return names;
}

// Having nothing to settle also returns true, untraced. File system errors derive from
// `std::runtime_error`, so they count as giving up too.
bool settleInterruptedUpdate(const Object& owner, const fs::path& destination) {
    try {
        const StagedFiles::Interrupted outcome = StagedFiles::finishInterrupted(destination, reservedNames());
        if (outcome != StagedFiles::Interrupted::none) {
            QMLogger::log(&owner,
                          outcome == StagedFiles::Interrupted::finished ? "FINISHED AN INTERRUPTED UPDATE:"
                                                                        : "ROLLED BACK AN INTERRUPTED UPDATE:",
                          destination);
        }
        return true;
    } catch (const std::runtime_error& error) {
        QMLogger::log(&owner, "GAVE UP AN INTERRUPTED UPDATE:", destination, error.what());
        return false;
    }
}

bool isDownloadName(std::string_view name, const std::string& url) {
    const std::string own = downloadNameFor(url);
    // For "e1.zip", the name "__e1.zip" passes: its first other character is at 2, and 8 - 6 is 2.
    // "x_e1.zip" fails, with 0 against 2. The test is not for equality because the pack's own name
    // may begin with "_".
    return name.ends_with(own) && name.find_first_not_of('_') >= name.size() - own.size();
}

double meanProgress(const ContentJobs& jobs) {
    double sum = 0;
    for (const auto& job : jobs) {
        sum += job->progress();
    }
    // Jobs weigh the same whatever their size: 1 and 0.5 give 0.75.
    return jobs.empty() ? 0 : sum / static_cast<double>(jobs.size());
}

void discard(ContentJobs& jobs) {
    // The list is emptied before the first `stop`, and the jobs are kept alive until the loop
    // ends.
    for (const auto& job : std::exchange(jobs, {})) {
        job->stop();
    }
}

}  // namespace qm
