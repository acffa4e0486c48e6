#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace test {

struct ZipEntry {
    std::string name;
    std::string content;
    std::uint32_t mode = S_IFREG | 0644;
    bool badChecksum = false;
    /// What the archive says the size is, when it lies.
    std::optional<std::uint32_t> claimedSize;
};

/// The bytes of a zip archive, uncompressed. Made by hand, since no zip tool writes a hostile one.
std::string zipOf(const std::vector<ZipEntry>& entries);

}  // namespace test
