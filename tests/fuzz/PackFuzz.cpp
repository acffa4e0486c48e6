// A content pack: a zip archive from the network, unpacked over the installed content. An input that is no zip
// archive describes the entries of one, so that names, kinds and sizes are tried without the compression in the way.
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>

#include "FuzzRun.h"
#include "platform/net/Pack.h"
#include "support/ZipBuilder.h"

namespace {

std::string archiveOf(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::textOf(data, size);
    if (bytes.starts_with("PK")) {
        return std::string(bytes);
    }
    constexpr std::uint32_t MODES[] = {S_IFREG | 0644, S_IFDIR | 0755, S_IFLNK | 0777, 0, S_IFIFO | 0644};
    FuzzedDataProvider input(data, size);
    std::vector<test::ZipEntry> entries;
    while (input.remaining_bytes() > 0 && entries.size() < 8) {
        test::ZipEntry entry{.name = input.ConsumeRandomLengthString(64),
                             .content = input.ConsumeRandomLengthString(256),
                             .mode = input.PickValueInArray(MODES),
                             .badChecksum = input.ConsumeBool()};
        if (input.ConsumeBool()) {
            entry.claimedSize = input.ConsumeIntegral<std::uint32_t>();
        }
        entries.push_back(std::move(entry));
    }
    return test::zipOf(entries);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const test::TempFolder folder;
    const auto archive = folder / "pack.zip";
    const auto destination = folder / "content";
    test::putFile(archive, archiveOf(data, size));
    test::putFile(destination / "kept.txt", "kept");
    try {
        platform::unpack({archive}, destination, {.reservedNames = {"kept.txt", "user"}, .freeBytes = 1 << 24});
    } catch (const std::runtime_error&) {
    }
    std::filesystem::remove_all(destination);
    return 0;
}
