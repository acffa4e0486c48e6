#pragma once

#include <atomic>

#include "platform/net/StagedFiles.h"
#include "platform/runtime/Run.h"
#include "platform/runtime/Worker.h"

namespace platform {

/// Fills folders in the background, from zip archives or other folders, one job after another. A job arrives whole
/// or changes nothing. It runs on when its owner has gone, but the end of the run abandons it.
class Unpacker : public Singleton<Unpacker> {
public:
    /// `error` is empty after a success.
    using Completion = std::function<void(const std::string& error)>;
    using Counter = std::shared_ptr<std::atomic<int>>;

    ~Unpacker();

    /// See `unpack` for what is refused.
    Handle unzip(Lifetime owner, std::vector<std::filesystem::path> archives, std::filesystem::path destination,
                 StagedFiles::ReservedNames reservedNames, Completion done);

    /// Copies `files`, which are relative to `source`, and leaves the copies out of backups. Counts them in `copied`.
    Handle copy(Lifetime owner, std::filesystem::path source, std::vector<std::filesystem::path> files,
                std::filesystem::path destination, Counter copied, Completion done);

private:
    Handle run(Lifetime owner, std::function<void(const std::stop_token&)> job, Completion done);

    std::stop_source _stop;
    Worker _worker;
};

}  // namespace platform
