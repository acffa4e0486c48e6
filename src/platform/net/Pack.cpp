#include "platform/net/Pack.h"

#include <fmt/core.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <memory>

#include "platform/net/StagedFiles.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

/// The least room that a file takes, so that a heap of tiny files cannot fill the disk either.
constexpr std::uint64_t BLOCK_BYTES = 4096;

using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;

struct Entry {
    zip_uint64_t index;
    fs::path path;
    std::uint64_t bytes;
};

[[noreturn]] void refuse(std::string_view name, std::string_view reason) {
    throw std::runtime_error(fmt::format("\"{}\" {}", name, reason));
}

Archive openArchive(const fs::path& path) {
    int code = 0;
    Archive archive(zip_open(path.c_str(), ZIP_RDONLY, &code), zip_discard);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        refuse(path.filename().native(), "cannot be opened: " + reason);
    }
    return archive;
}

bool isFileOrFolder(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    zip_file_get_external_attributes(archive, index, 0, &system, &attributes);
    const auto type = (attributes >> 16) & S_IFMT;
    return (system != ZIP_OPSYS_UNIX && system != ZIP_OPSYS_OS_X) || type == 0 || type == S_IFREG || type == S_IFDIR;
}

/// Judges all that the archive's directory tells, before a byte is written. Its files use up the free bytes.
std::vector<Entry> checkedFiles(zip_t* archive, PackLimits& limits) {
    std::vector<Entry> files;
    const auto count = static_cast<zip_uint64_t>(zip_get_num_entries(archive, 0));
    for (zip_uint64_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        if (zip_stat_index(archive, index, 0, &stat) != 0) {
            throw std::runtime_error(zip_strerror(archive));
        }
        fs::path path = StagedFiles::checkedName(stat.name, limits.reservedNames);
        if (!isFileOrFolder(archive, index)) {
            refuse(stat.name, "is a link or a device");
        }
        if (!path.has_filename()) {
            continue;
        }
        const std::uint64_t needed = std::max<std::uint64_t>(stat.size, BLOCK_BYTES);
        if (needed > limits.freeBytes) {
            refuse(stat.name, "does not fit on the disk");
        }
        limits.freeBytes -= needed;
        files.push_back({index, std::move(path), stat.size});
    }
    return files;
}

/// The checksum is verified by the read that reaches the entry's end.
void extract(zip_t* archive, const Entry& entry, StagedFiles& staged) {
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(archive, entry.index, 0), zip_fclose);
    if (!file) {
        refuse(entry.path.native(), fmt::format("cannot be read: {}", zip_strerror(archive)));
    }
    std::uint64_t total = 0;
    staged.add(entry.path, [&](std::span<char> buffer) {
        const zip_int64_t count = zip_fread(file.get(), buffer.data(), buffer.size());
        if (count < 0) {
            refuse(entry.path.native(), fmt::format("is damaged: {}", zip_file_strerror(file.get())));
        }
        total += static_cast<std::uint64_t>(count);
        if (total > entry.bytes || (count == 0 && total < entry.bytes)) {
            refuse(entry.path.native(), "is not the size that it claims");
        }
        return static_cast<std::size_t>(count);
    });
}

}  // namespace

void unpack(const std::vector<fs::path>& archives, const fs::path& destination, PackLimits limits,
            const std::stop_token& stop) {
    std::vector<std::pair<Archive, std::vector<Entry>>> packs;
    for (const fs::path& path : archives) {
        Archive archive = openArchive(path);
        std::vector<Entry> files = checkedFiles(archive.get(), limits);
        if (files.empty()) {
            refuse(path.filename().native(), "holds no files");
        }
        packs.emplace_back(std::move(archive), std::move(files));
    }
    StagedFiles staged(destination, limits.reservedNames, stop);
    for (const auto& [archive, files] : packs) {
        for (const Entry& entry : files) {
            extract(archive.get(), entry, staged);
        }
    }
    staged.commit();
}

}  // namespace platform
