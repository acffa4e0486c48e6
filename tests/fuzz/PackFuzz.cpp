// A content pack: a zip archive from the network, unpacked over the installed content.
#include <filesystem>
#include <stdexcept>

#include "FuzzRun.h"
#include "platform/net/Pack.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const test::TempFolder folder;
    const auto archive = folder / "pack.zip";
    const auto destination = folder / "content";
    test::putFile(archive, fuzz::textOf(data, size));
    test::putFile(destination / "kept.txt", "kept");
    try {
        platform::unpack({archive}, destination, {.reservedNames = {"kept.txt", "user"}, .freeBytes = 1 << 24});
    } catch (const std::runtime_error&) {
    }
    std::filesystem::remove_all(destination);
    return 0;
}
