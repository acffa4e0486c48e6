#pragma once

#include <fmt/core.h>
#include <sys/mount.h>

#include <filesystem>
#include <string>

#include "support/TempFolder.h"

namespace test {

/// A file system of its own, a tmpfs mounted over a folder until it ends, for a far side that is read-only or nearly
/// full. Tests run as root; where the machine lets none mount one, `mount` says so.
class OwnFileSystem {
public:
    OwnFileSystem() = default;
    OwnFileSystem(const OwnFileSystem&) = delete;
    OwnFileSystem& operator=(const OwnFileSystem&) = delete;

    ~OwnFileSystem() {
        if (!_folder.empty()) {
            ::umount2(_folder.c_str(), MNT_DETACH);
        }
    }

    /// Moves what `folder` holds onto it, with `room` bytes left. False when the mount is refused.
    bool mount(const std::filesystem::path& folder, std::uint64_t room) {
        namespace fs = std::filesystem;
        const TempFolder held;
        fs::copy(folder, held.path(), fs::copy_options::recursive);
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1g") != 0) {
            return false;
        }
        _folder = folder;
        fs::copy(held.path(), folder, fs::copy_options::recursive);
        const fs::space_info space = fs::space(folder);
        return remount(fmt::format("size={}", space.capacity - space.available + room));
    }

    /// Options as `mount -o remount` takes them: "ro", "rw" or "size=N".
    bool remount(const std::string& options) const {
        const bool readOnly = options == "ro";
        return ::mount("tmpfs", _folder.c_str(), "tmpfs", MS_REMOUNT | (readOnly ? MS_RDONLY : 0),
                       readOnly ? nullptr : options.c_str()) == 0;
    }

private:
    std::filesystem::path _folder;
};

}  // namespace test
