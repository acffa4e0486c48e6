#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/net/StagedFiles.h"

namespace platform {

/// What a zip archive from outside may do to the folder that it is unpacked into.
struct PackLimits {
    /// Files and folders, directly in the destination, that no entry may land on or in.
    StagedFiles::ReservedNames reservedNames;
    /// The room on the disk. The files being replaced do not count: they stay until every new one is written.
    std::uint64_t freeBytes = 0;
};

/// Unpacks zip archives over what the destination holds: all of them, or nothing. Blocks, so it is for a worker.
///
/// Throws std::runtime_error, with the destination as it was, when an archive is damaged, empty or too big, when an
/// entry is a link or a name that `StagedFiles::checkedName` refuses, when a write fails, and when asked to stop. Links
/// on the disk are the user's arrangement, and followed.
void unpack(const std::vector<std::filesystem::path>& archives, const std::filesystem::path& destination,
            PackLimits limits, const std::stop_token& stop = {});

}  // namespace platform
