#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace test {

/// While it lives, it stands between this program and the C library for every operation that opens, reads, writes,
/// syncs, links, renames or removes something under one folder: on any thread, and from any library.
class FileOperations {
public:
    /// Called before an operation, such as "rename data/scores.json", while no other one is under way. False makes the
    /// operation fail with an I/O error. What the judge itself does to files is not judged.
    using Judge = std::function<bool(const std::string& operation)>;

    FileOperations(const std::filesystem::path& folder, Judge judge);
    ~FileOperations();
    FileOperations(const FileOperations&) = delete;
    FileOperations& operator=(const FileOperations&) = delete;
};

}  // namespace test
