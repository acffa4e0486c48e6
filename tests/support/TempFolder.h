#pragma once

#include <filesystem>
#include <string_view>

namespace test {

/// A new, empty folder that is removed with all in it at the end.
class TempFolder {
public:
    TempFolder() : TempFolder(std::filesystem::temp_directory_path()) {}
    explicit TempFolder(const std::filesystem::path& parent);
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    const std::filesystem::path& path() const { return _path; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return _path / relative; }

private:
    std::filesystem::path _path;
};

/// Writes a fixture file, creating the folders above it.
void putFile(const std::filesystem::path& file, std::string_view contents);

}  // namespace test
