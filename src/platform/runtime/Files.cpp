#include "platform/runtime/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>

#include "platform/runtime/Descriptor.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Trace.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::error_code syncFolder(const fs::path& folder) {
    return Descriptor(folder, O_RDONLY | O_DIRECTORY).sync();
}

/// A new folder is only safe from a power failure once the folder above it has been synced.
std::error_code createDurably(const fs::path& folder) {
    std::error_code error;
    if (fs::is_directory(folder, error) || !folder.has_relative_path()) {
        return {};
    }
    error = createDurably(folder.parent_path());
    if (!error) {
        fs::create_directory(folder, error);
    }
    return error ? error : syncFolder(folder.parent_path());
}

/// A path that ends in a slash names the same as one without.
fs::path named(const fs::path& path) {
    return path.has_filename() ? path : path.parent_path();
}

/// The number N of "STEM.unreadable-N.EXT", or none when `name` is not one of those.
std::optional<std::uint64_t> asideNumber(std::string_view name, std::string_view stem, std::string_view extension) {
    if (name.size() <= stem.size() + extension.size() || !name.starts_with(stem) || !name.ends_with(extension)) {
        return std::nullopt;
    }
    const char* last = name.data() + name.size() - extension.size();
    std::uint64_t number = 0;
    const auto [end, failure] = std::from_chars(name.data() + stem.size(), last, number);
    return failure == std::errc() && end == last ? std::optional(number) : std::nullopt;
}

}  // namespace

fs::path temporaryFileOf(const fs::path& file) {
    constexpr std::size_t LONGEST_NAME = 255;  // bytes, on the file systems of Linux
    constexpr std::size_t MARKS = 5;           // "." and ".tmp"
    constexpr std::size_t DIGEST = 17;         // "~" and 16 hexadecimal digits
    const std::string name = file.filename().string();
    if (name.size() + MARKS <= LONGEST_NAME) {
        return file.parent_path() / ("." + name + ".tmp");
    }
    std::size_t kept = LONGEST_NAME - MARKS - DIGEST;
    while (kept > 0 && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80) {
        --kept;  // not within a character
    }
    return file.parent_path() / fmt::format(".{}~{:016x}.tmp", name.substr(0, kept), digest(name));
}

bool isThere(const fs::path& path) {
    std::error_code unreadable;
    return fs::exists(path, unreadable);
}

bool isFile(const fs::path& path) {
    std::error_code unreadable;
    return fs::is_regular_file(path, unreadable);
}

bool isPlainFile(const fs::path& path) {
    std::error_code unreadable;
    return fs::symlink_status(path, unreadable).type() == fs::file_type::regular;
}

std::optional<std::string> readFile(const fs::path& file) {
    std::error_code unreadable;
    return readFile(file, unreadable);
}

std::optional<std::string> readFile(const fs::path& file, std::error_code& error) {
    const Descriptor descriptor(file, O_RDONLY | O_NONBLOCK);
    struct stat status {};
    if (descriptor.number() < 0) {
        error = descriptor.openError();
        return std::nullopt;
    }
    if (::fstat(descriptor.number(), &status) != 0) {
        error.assign(errno, std::generic_category());
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        error = std::make_error_code(S_ISDIR(status.st_mode) ? std::errc::is_a_directory : std::errc::invalid_argument);
        return std::nullopt;
    }
    std::string contents;
    contents.reserve(static_cast<std::size_t>(status.st_size));
    std::array<char, 16384> block;
    while (const ssize_t count = ::read(descriptor.number(), block.data(), block.size())) {
        if (count > 0) {
            contents.append(block.data(), static_cast<std::size_t>(count));
        } else if (errno != EINTR) {
            error.assign(errno, std::generic_category());
            return std::nullopt;
        }
    }
    return contents;
}

FileWriter::FileWriter(const fs::path& file) : _file(followed(file)) {
    _folder = fs::absolute(_file, _error).parent_path();
    if (!_error) {
        _error = createDurably(_folder);
    }
    if (!_error) {
        _temporary = temporaryFileOf(_folder / _file.filename());
        _descriptor = std::make_unique<Descriptor>(_temporary, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW);
        _error = _descriptor->write({});
    }
}

FileWriter::~FileWriter() {
    if (_descriptor) {
        _descriptor.reset();
        ::unlink(_temporary.c_str());
    }
}

std::error_code FileWriter::write(std::string_view bytes) {
    if (!_error) {
        _error = _descriptor->write(bytes);
    }
    return _error;
}

std::error_code FileWriter::writeAt(std::uint64_t offset, std::string_view bytes) {
    if (!_error) {
        _error = _descriptor->writeAt(offset, bytes);
    }
    return _error;
}

std::error_code FileWriter::commit() {
    if (!_error) {
        _error = _descriptor->sync();
    }
    if (!_error) {
        _error = _descriptor->close();
    }
    if (!_error) {
        fs::rename(_temporary, _file, _error);
    }
    if (_error) {
        return _error;
    }
    _descriptor.reset();
    const std::error_code synced = syncFolder(_folder);
    // The temporary file is gone; nothing more can be written.
    _error = std::make_error_code(std::errc::bad_file_descriptor);
    return synced;
}

std::error_code replaceFile(const fs::path& file, std::string_view contents) {
    FileWriter writer(file);
    const std::error_code error = writer.write(contents);
    return error ? error : writer.commit();
}

bool isUnfinishedWrite(const fs::path& path) {
    return unfinishedWriteOf(path).has_value();
}

std::optional<fs::path> unfinishedWriteOf(const fs::path& path) {
    const std::string name = path.filename().string();
    if (name.size() <= 5) {
        return std::nullopt;
    }
    fs::path file = path.parent_path() / name.substr(1, name.size() - 5);
    return temporaryFileOf(file) == path ? std::optional(std::move(file)) : std::nullopt;
}

bool leadsNowhere(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(named(path), error).type() == fs::file_type::symlink && !isThere(path);
}

fs::path followed(const fs::path& path) {
    std::error_code error;
    if (fs::symlink_status(named(path), error).type() != fs::file_type::symlink) {
        return path;
    }
    // One that leads nowhere is replaced itself.
    fs::path target = fs::canonical(named(path), error);
    return error ? path : target;
}

std::error_code removeAll(const fs::path& path) {
    std::error_code error;
    fs::remove_all(named(path), error);
    return error;
}

std::vector<fs::path> listFolder(const fs::path& folder) {
    std::vector<fs::path> entries;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error); !error && entry != fs::directory_iterator();
         entry.increment(error)) {
        entries.push_back(entry->path());
    }
    std::ranges::sort(entries);
    return entries;
}

std::error_code holdUntilExit(const fs::path& folder) {
    // Never closed: the lock goes with the process. Reading is all that a lock needs, and all that a folder that
    // cannot be written allows.
    const int lock = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock < 0) {
        return {errno, std::generic_category()};
    }
    if (::flock(lock, LOCK_EX | LOCK_NB) == 0) {
        return {};
    }
    const std::error_code held(errno, std::generic_category());
    ::close(lock);
    return held;
}

void setExcludedFromBackup(const fs::path& path, bool excluded) {
    constexpr const char* MARK = "user.xdg.robots.backup";
    constexpr std::string_view NO = "false";
    if (excluded) {
        ::setxattr(path.c_str(), MARK, NO.data(), NO.size(), 0);
    } else {
        ::removexattr(path.c_str(), MARK);
    }
}

Files::~Files() {
    flush();
}

std::optional<std::string> Files::read(const fs::path& file) const {
    std::error_code unreadable;
    return read(file, unreadable);
}

std::optional<std::string> Files::read(const fs::path& file, std::error_code& error) const {
    const auto unwritten = _unwritten.find(file.lexically_normal());
    return unwritten == _unwritten.end() ? readFile(file, error) : *unwritten->second;
}

std::error_code Files::write(const fs::path& file, std::string_view contents) {
    flush();
    return replaceFile(file, contents);
}

void Files::writeAsync(const fs::path& file, std::string contents, Completion done) {
    const fs::path key = file.lexically_normal();
    const auto shared = std::make_shared<const std::string>(std::move(contents));
    _unwritten[key] = shared;
    _writer.run(
        *this, [key, shared] { return replaceFile(key, *shared); },
        [this, key, shared, done = std::move(done)](std::error_code error) {
            std::erase_if(_unwritten, [&](const auto& entry) { return entry.second == shared; });
            if (error) {
                trace(this, "UNABLE TO WRITE:", key, error.message());
            }
            if (done) {
                done(error);
            }
        });
}

std::error_code Files::remove(const fs::path& path) {
    flush();
    return removeAll(path);
}

std::optional<fs::path> Files::moveAside(const fs::path& file) {
    flush();
    const fs::path name = named(file);
    const std::string stem = name.stem().string() + ".unreadable-";
    const std::string extension = name.extension().string();
    std::map<std::uint64_t, fs::path> kept;  // oldest first
    for (const fs::path& entry : listFolder(name.parent_path())) {
        if (const auto number = asideNumber(entry.filename().string(), stem, extension)) {
            kept.emplace(*number, entry);
        }
    }
    const std::uint64_t number = kept.empty() ? 1 : kept.rbegin()->first + 1;
    const fs::path aside = name.parent_path() / fmt::format("{}{}{}", stem, number, extension);
    if (number == 0) {
        return std::nullopt;
    }
    std::error_code error;
    fs::rename(name, aside, error);
    if (error) {
        return std::nullopt;
    }
    kept.emplace(number, aside);
    while (kept.size() > KEPT_ASIDE) {
        std::ignore = removeAll(kept.begin()->second);
        kept.erase(kept.begin());
    }
    return aside;
}

void Files::removeLeftover(const fs::path& path) {
    if (isPlainFile(path) && remove(path)) {
        trace(this, "UNABLE TO REMOVE:", path);
    }
}

void Files::flush() {
    _writer.finish();
    _unwritten.clear();
}

}  // namespace platform
