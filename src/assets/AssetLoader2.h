#pragma once

#include <atomic>
#include <filesystem>
#include <limits>
#include <variant>

#include "core/Prelude.h"
#include "platform/net/StagedFiles.h"
#include "platform/runtime/EventDispatcher.h"

namespace platform {
class Download;
}

namespace qm {

/// One job that fills part of the content root: it copies a folder, unpacks a zip archive, or downloads one and
/// unpacks it. It ends with one event, "complete" or "ioError", and a job that fails has changed nothing.
class AssetLoader2 : public EventDispatcher {
public:
    static constexpr std::string_view IO_ERROR = "ioError";

    struct Address {
        std::string url;
        /// A longer pack fails the download.
        std::uint64_t allowance = std::numeric_limits<std::uint64_t>::max();
    };

    /// A path names a folder, or an archive, which is deleted once it has been unpacked.
    using Source = std::variant<std::filesystem::path, Address>;

    AssetLoader2(Source source, std::filesystem::path destination);

    void load();

    /// Starts jobs for packs with one destination. None is unpacked before all have been downloaded, and then they go
    /// in together, so that one pack which fails leaves the others out too.
    static void loadTogether(const std::vector<Ref<AssetLoader2>>& jobs);

    /// Silences the job for good and deletes its download. Copying or unpacking that has begun runs on.
    void stop();

    /// From 0 to 1. A download stands at 1 while it is unpacked, and falls back to 0 when it is tried again.
    double progress() const;

private:
    struct Batch;

    void copy(const std::filesystem::path& folder);
    void download(const Address& address);
    void downloadFailed(const Address& address, const std::string& reason);
    void unpack(const std::filesystem::path& archive);
    void releaseDownload();
    void finish(const std::string& error);

    Source _source;
    std::filesystem::path _destination;
    std::shared_ptr<Batch> _batch;
    Ref<Download> _download;
    std::shared_ptr<std::atomic<int>> _copied = std::make_shared<std::atomic<int>>(0);
    int _total = 1;
    int _downloadPercent = 0;
    int _failedAttempts = 0;
    bool _complete = false;
};

using ContentJobs = std::vector<Ref<AssetLoader2>>;

/// A job that downloads a pack and unpacks it into the content root. The pack may take no more room than the
/// configuration in force makes for all the packs.
Ref<AssetLoader2> downloadJob(std::string url);

/// What no content job may write at the top of its destination: in the content root, the saved configuration and
/// the player's files.
const StagedFiles::ReservedNames& reservedNames();

/// Finishes, or rolls back, the update that a kill or a failed roll-back left half done in a job's `destination`, and
/// traces it for `owner`. False when it could go neither way and was given up: the content there may then be a mix
/// of two sets until all of it has been laid anew.
bool settleInterruptedUpdate(const Object& owner, const std::filesystem::path& destination);

/// Whether a file of that name in the content root is one that a download of `url` writes.
bool isDownloadName(std::string_view name, const std::string& url);

/// 0 when there are no jobs.
double meanProgress(const ContentJobs& jobs);

/// Stops every job and empties the list.
void discard(ContentJobs& jobs);

}  // namespace qm
