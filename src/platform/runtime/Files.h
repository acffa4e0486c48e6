#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/runtime/Run.h"
#include "platform/runtime/Worker.h"

namespace platform {

// These functions work on the disk as it is, on any thread.

/// Whether a file or folder of that name can be seen. Never throws.
bool isThere(const std::filesystem::path& path);

/// The whole of a regular file, or none when it is missing or unreadable.
std::optional<std::string> readFile(const std::filesystem::path& file);

/// Makes `file` hold `contents`, creating the folders above it. Whatever happens meanwhile, the file is the old
/// one or the new one, and after a success it is the new one even if the power fails.
[[nodiscard]] std::error_code replaceFile(const std::filesystem::path& file, std::string_view contents);

/// A folder's entries sorted by name; empty when it cannot be listed.
std::vector<std::filesystem::path> listFolder(const std::filesystem::path& folder);

/// Marks a file or folder for backup tools. A file system that keeps no such marks ignores it.
void setExcludedFromBackup(const std::filesystem::path& path, bool excluded);

/// The loop's way to the files that it writes: writes land in the order made, a read sees the writes before it,
/// and the run does not end before the last has landed.
class Files : public Object, public Singleton<Files> {
public:
    using Completion = std::function<void(std::error_code)>;

    ~Files() override;

    std::optional<std::string> read(const std::filesystem::path& file) const;

    /// `replaceFile`, finished before it returns.
    [[nodiscard]] std::error_code write(const std::filesystem::path& file, std::string_view contents);

    /// `replaceFile` in the background. A failure is traced; `guard` a completion with its owner.
    void writeAsync(const std::filesystem::path& file, std::string contents, Completion done = {});

    /// Blocks until the writes made so far have landed.
    void flush();

private:
    std::map<std::filesystem::path, std::shared_ptr<const std::string>> _unwritten;
    Worker _writer;
};

}  // namespace platform
