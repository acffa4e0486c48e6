#include "support/ZipBuilder.h"

namespace test {
namespace {

constexpr std::uint64_t MADE_ON_UNIX = 0x0314;

std::string littleEndian(std::uint64_t value, int bytes) {
    std::string text;
    for (int index = 0; index < bytes; ++index, value >>= 8) {
        text += static_cast<char>(value & 0xff);
    }
    return text;
}

std::uint32_t checksum(const std::string& content) {
    std::uint32_t crc = ~0U;
    for (const unsigned char byte : content) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ ((crc & 1) != 0 ? 0xedb88320 : 0);
        }
    }
    return ~crc;
}

/// The fields that an entry's own header and its line in the directory share.
std::string description(const ZipEntry& entry) {
    return littleEndian(20, 2) + littleEndian(0, 8) + littleEndian(checksum(entry.content) + entry.badChecksum, 4) +
           littleEndian(entry.content.size(), 4) + littleEndian(entry.claimedSize.value_or(entry.content.size()), 4) +
           littleEndian(entry.name.size(), 2) + littleEndian(0, 2);
}

}  // namespace

std::string zipOf(const std::vector<ZipEntry>& entries) {
    std::string files;
    std::string directory;
    for (const ZipEntry& entry : entries) {
        directory += "PK\1\2" + littleEndian(MADE_ON_UNIX, 2) + description(entry) + littleEndian(0, 6) +
                     littleEndian(entry.mode << 16, 4) + littleEndian(files.size(), 4) + entry.name;
        files += "PK\3\4" + description(entry) + entry.name + entry.content;
    }
    return files + directory + "PK\5\6" + littleEndian(0, 4) + littleEndian(entries.size(), 2) +
           littleEndian(entries.size(), 2) + littleEndian(directory.size(), 4) + littleEndian(files.size(), 4) +
           littleEndian(0, 2);
}

}  // namespace test
