#include "platform/net/StagedFiles.h"

#include <fcntl.h>
#include <fmt/core.h>

#include "platform/runtime/Descriptor.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Text.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

/// The paths of a commit under way, in the order staged, each ended by a zero byte, which no path holds. It is
/// written before the first file is moved in, and so names every staged file that may still have to be.
constexpr std::string_view JOURNAL = "journal";

void check(std::error_code error, const fs::path& path) {
    if (error) {
        throw std::system_error(error, path.string());
    }
}

void sync(const fs::path& path) {
    check(Descriptor(path, O_RDONLY).sync(), path);
}

[[noreturn]] void leadsOutOf(const fs::path& path) {
    throw std::runtime_error(fmt::format("\"{}\" would pass through a link out of its folder", path.string()));
}

fs::path stagedCopy(const fs::path& staging, std::size_t index) {
    return staging / std::to_string(index);
}

/// The folders from `destination` down to the one that holds `relative`.
void addFolders(std::set<fs::path>& folders, const fs::path& destination, const fs::path& relative) {
    fs::path folder = destination;
    folders.insert(folder);
    for (const fs::path& name : relative.parent_path()) {
        folders.insert(folder /= name);
    }
}

/// The journal's paths. One that could not have been staged is left empty, and so is never moved.
std::vector<fs::path> journalOf(const fs::path& staging, const fs::path& destination, const fs::path& within) {
    const std::optional<std::string> text = readFile(staging / JOURNAL);
    std::vector<fs::path> files;
    if (!text || !text->ends_with('\0')) {
        return files;
    }
    for (std::string& name : split(text->substr(0, text->size() - 1), '\0')) {
        fs::path file(std::move(name));
        const bool fits = file.is_relative() && file.has_filename() && *file.begin() != StagedFiles::FOLDER &&
                          staysInside(destination / file, within);
        files.push_back(fits ? std::move(file) : fs::path());
    }
    return files;
}

}  // namespace

StagedFiles::StagedFiles(fs::path destination, fs::path within, std::stop_token stop)
    : _destination(std::move(destination)),
      _within(std::move(within)),
      _staging(_destination / FOLDER),
      _stop(std::move(stop)) {
    if (!staysInside(_staging, _within)) {
        leadsOutOf(_staging);
    }
    finishInterrupted(_destination, _within);
    fs::create_directories(_staging);
}

StagedFiles::~StagedFiles() {
    std::ignore = removeAll(_staging, _within);
}

void StagedFiles::add(const fs::path& path, const Source& source) {
    if (!staysInside(_destination / path, _within)) {
        leadsOutOf(path);
    }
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
        writeJournal();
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

void StagedFiles::finishInterrupted(const fs::path& destination, const fs::path& within) {
    const fs::path staging = destination / FOLDER;
    if (!staysInside(staging, within)) {
        return;
    }
    const std::vector<fs::path> files = journalOf(staging, destination, within);
    std::set<fs::path> folders;
    for (std::size_t index = 0; index < files.size(); ++index) {
        const fs::path staged = stagedCopy(staging, index);
        std::error_code missing;
        // One that is gone was moved in before the kill.
        if (files[index].empty() || fs::symlink_status(staged, missing).type() != fs::file_type::regular) {
            continue;
        }
        addFolders(folders, destination, files[index]);
        fs::create_directories((destination / files[index]).parent_path());
        fs::rename(staged, destination / files[index]);
    }
    for (const fs::path& folder : folders) {
        sync(folder);
    }
    check(removeAll(staging, within), staging);
}

fs::path StagedFiles::newCopy(std::size_t index) const {
    return stagedCopy(_staging, index);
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

void StagedFiles::writeJournal() const {
    std::string text;
    for (const fs::path& file : _files) {
        text += file.native() + '\0';
    }
    check(replaceFile(_staging / JOURNAL, text), _staging / JOURNAL);
}

void StagedFiles::moveIn(std::size_t index) {
    const fs::path target = _destination / _files[index];
    makeFolders(_files[index].parent_path());
    std::error_code missing;
    // A link is kept as the link, never as what it points to.
    const fs::file_type old = fs::symlink_status(target, missing).type();
    if (old == fs::file_type::regular || old == fs::file_type::symlink) {
        std::error_code noHardLinks;
        fs::create_hard_link(target, oldCopy(index), noHardLinks);
        if (noHardLinks && old == fs::file_type::regular) {
            fs::copy_file(target, oldCopy(index));
        } else {
            check(noHardLinks, target);
        }
    }
    fs::rename(newCopy(index), target);
}

void StagedFiles::rollBack(std::size_t moved) noexcept {
    std::error_code ignored;
    // Gone first, so that nothing moved back is moved in again at the next start.
    fs::remove(_staging / JOURNAL, ignored);
    while (moved-- > 0) {
        const fs::path target = _destination / _files[moved];
        if (fs::exists(fs::symlink_status(oldCopy(moved), ignored))) {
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
