#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "platform/runtime/Files.h"

namespace test {

using FolderContents = std::map<std::string, std::string>;

/// What stands for a folder in `FolderContents`.
inline constexpr const char* FOLDER = "/";

/// Everything in and under a folder, by relative path: a file's bytes, or `FOLDER`.
inline FolderContents contentsOf(const std::filesystem::path& folder,
                                 const std::set<std::string>& extensionsLeftOut = {}) {
    FolderContents contents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!extensionsLeftOut.contains(entry.path().extension())) {
            contents[entry.path().lexically_relative(folder)] = platform::readFile(entry).value_or(FOLDER);
        }
    }
    return contents;
}

}  // namespace test
