#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/runtime/Files.h"

namespace test {

using FolderContents = std::map<std::string, std::string>;

/// Everything in and under a folder, by relative path: a file's bytes, or "/" for a folder.
inline FolderContents contentsOf(const std::filesystem::path& folder) {
    FolderContents contents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        contents[entry.path().lexically_relative(folder)] = platform::readFile(entry).value_or("/");
    }
    return contents;
}

}  // namespace test
