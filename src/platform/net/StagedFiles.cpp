#include "platform/net/StagedFiles.h"

#include <fcntl.h>

#include "platform/runtime/Descriptor.h"
#include "platform/runtime/Files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

void check(std::error_code error, const fs::path& path) {
    if (error) {
        throw std::system_error(error, path.string());
    }
}

void sync(const fs::path& path) {
    check(Descriptor(path, O_RDONLY).sync(), path);
}

}  // namespace

StagedFiles::StagedFiles(fs::path destination, std::stop_token stop)
    : _destination(std::move(destination)), _staging(_destination / FOLDER), _stop(std::move(stop)) {
    fs::remove_all(_staging);
    fs::create_directories(_staging);
}

StagedFiles::~StagedFiles() {
    std::error_code ignored;
    fs::remove_all(_staging, ignored);
}

void StagedFiles::add(const fs::path& path, const Source& source) {
    Descriptor file(newCopy(_files.size()), O_WRONLY | O_CREAT | O_EXCL);
    while (const std::size_t size = source(_buffer)) {
        if (_stop.stop_requested()) {
            throw std::runtime_error("stopped");
        }
        check(file.write({_buffer.data(), size}), path);
    }
    // Lets the disk work while the next file is written, so that the syncs at the end find little left to do.
    ::sync_file_range(file.number(), 0, 0, SYNC_FILE_RANGE_WRITE);
    check(file.close(), path);
    _files.push_back(path);
}

void StagedFiles::commit() {
    for (std::size_t index = 0; index < _files.size(); ++index) {
        sync(newCopy(index));
    }
    std::size_t moved = 0;
    try {
        for (; moved < _files.size(); ++moved) {
            moveIn(moved);
        }
        for (const fs::path& folder : _folders) {
            sync(folder);
        }
    } catch (const std::runtime_error&) {
        rollBack(moved);
        throw;
    }
}

fs::path StagedFiles::newCopy(std::size_t index) const {
    return _staging / std::to_string(index);
}

fs::path StagedFiles::oldCopy(std::size_t index) const {
    return _staging / (std::to_string(index) + ".old");
}

void StagedFiles::makeFolders(const fs::path& relative) {
    fs::path folder = _destination;
    _folders.insert(folder);
    for (const fs::path& name : relative) {
        folder /= name;
        if (_folders.insert(folder).second && fs::create_directory(folder)) {
            _foldersMade.push_back(folder);
        }
    }
}

void StagedFiles::moveIn(std::size_t index) {
    const fs::path target = _destination / _files[index];
    makeFolders(_files[index].parent_path());
    if (fs::is_regular_file(target)) {
        std::error_code noHardLinks;
        fs::create_hard_link(target, oldCopy(index), noHardLinks);
        if (noHardLinks) {
            fs::copy_file(target, oldCopy(index));
        }
    }
    fs::rename(newCopy(index), target);
}

void StagedFiles::rollBack(std::size_t moved) noexcept {
    std::error_code ignored;
    while (moved-- > 0) {
        const fs::path target = _destination / _files[moved];
        if (isThere(oldCopy(moved))) {
            fs::rename(oldCopy(moved), target, ignored);
        } else {
            fs::remove(target, ignored);
        }
    }
    for (auto folder = _foldersMade.rbegin(); folder != _foldersMade.rend(); ++folder) {
        fs::remove(*folder, ignored);
    }
}

}  // namespace platform
