#include "platform/net/StagedFiles.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "platform/runtime/Descriptor.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Text.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

/// The set under way, written durably before the first file is moved in and again before the first is moved back:
/// its direction, then a field for each staged file in the order staged, then the folders that the set makes, and
/// an end that tells a whole journal from a cut-short one. Each field is ended by a zero byte, which no path holds.
constexpr std::string_view JOURNAL = "journal";
constexpr std::string_view FORWARD = "forward";
constexpr std::string_view BACK = "back";
constexpr std::string_view END = "end";
/// What begins a field: a file whose old copy is kept, a file that had none, a folder made.
constexpr char KEPT_OLD = 'o';
constexpr char NO_OLD = 'n';
constexpr char FOLDER_MADE = 'd';

struct StagedFile {
    fs::path name;
    bool keptOld = false;
};

struct Journal {
    bool back = false;
    std::vector<StagedFile> files;
    /// Relative to the destination, each after the one above it.
    std::vector<fs::path> folders;
};

void check(std::error_code error, const fs::path& path) {
    if (error) {
        throw std::system_error(error, path.string());
    }
}

void sync(const fs::path& path) {
    check(Descriptor(path, O_RDONLY).sync(), path);
}

[[noreturn]] void refuse(std::string_view name, std::string_view reason) {
    throw std::runtime_error(fmt::format("\"{}\" {}", name, reason));
}

[[noreturn]] void damaged(std::string_view reason) {
    throw std::runtime_error(fmt::format("the journal is damaged: {}", reason));
}

/// Also a link that leads nowhere.
bool standsThere(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

fs::path stagedCopy(const fs::path& staging, std::size_t index) {
    return staging / std::to_string(index);
}

fs::path oldCopy(const fs::path& staging, std::size_t index) {
    return staging / (std::to_string(index) + ".old");
}

/// Where a file of the set lands: a link there is the user's, and the file that it leads to is replaced.
fs::path placeOf(const fs::path& destination, const fs::path& name) {
    return followed(destination / name);
}

/// The name by which a copy in the staging folder goes while it is copied to another file system.
fs::path movingOf(const fs::path& copy) {
    return fs::path(copy) += ".moving";
}

/// A copy in the staging folder that is still to be moved, by either of its names; none once it has been moved.
std::optional<fs::path> pending(const fs::path& copy) {
    for (const fs::path& name : {copy, movingOf(copy)}) {
        if (standsThere(name)) {
            return name;
        }
    }
    return std::nullopt;
}

/// Renames, or where `to` lies on another file system, copies beside it and renames the copy, so that `to` is the
/// old file or the new one at every moment. `from` is gone after. Meanwhile `from` goes by its moving name, so that
/// a kill leaves it known as perhaps moved; a failure leaves it as it was, and nothing beside `to`.
void moveInto(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    if (error != std::errc::cross_device_link) {
        check(error, to);
        return;
    }
    const fs::path moving = from.extension() == ".moving" ? from : movingOf(from);
    fs::rename(from, moving);
    const fs::path sibling = temporaryFileOf(to);
    try {
        fs::copy_file(moving, sibling, fs::copy_options::overwrite_existing);
        sync(sibling);
        fs::rename(sibling, to);
    } catch (const std::system_error&) {
        std::error_code ignored;
        fs::remove(sibling, ignored);
        fs::rename(moving, from, ignored);
        throw;
    }
    fs::remove(moving);
}

void syncFolders(const std::set<fs::path>& folders) {
    for (const fs::path& folder : folders) {
        std::error_code gone;
        if (fs::is_directory(folder, gone)) {
            sync(folder);
        }
    }
}

void writeJournal(const fs::path& staging, const Journal& journal) {
    std::string text = std::string(journal.back ? BACK : FORWARD) + '\0';
    for (const StagedFile& file : journal.files) {
        text += (file.keptOld ? KEPT_OLD : NO_OLD) + file.name.native() + '\0';
    }
    for (const fs::path& folder : journal.folders) {
        text += FOLDER_MADE + folder.native() + '\0';
    }
    text += std::string(END) + '\0';
    check(replaceFile(staging / JOURNAL, text), staging / JOURNAL);
}

/// None when there is no journal. Each name is judged as a set's own are.
std::optional<Journal> readJournal(const fs::path& staging, const StagedFiles::ReservedNames& reserved) {
    const fs::path file = staging / JOURNAL;
    if (!standsThere(file)) {
        return std::nullopt;
    }
    const std::optional<std::string> text = isPlainFile(file) ? readFile(file) : std::nullopt;
    if (!text) {
        damaged("it cannot be read");
    }
    const std::vector<std::string> fields = split(*text, '\0');
    // A journal that ends in its end field splits into one more, empty.
    if (fields.size() < 3 || !fields.back().empty() || fields[fields.size() - 2] != END ||
        (fields.front() != FORWARD && fields.front() != BACK)) {
        damaged("it is cut short or is no journal");
    }
    Journal journal{.back = fields.front() == BACK};
    for (auto field = fields.begin() + 1; field != fields.end() - 2; ++field) {
        const std::string name = field->empty() ? "" : field->substr(1);
        const fs::path path = StagedFiles::checkedName(name, reserved);
        if (path != name) {
            damaged(fmt::format("\"{}\" is not as a set writes it", name));
        }
        if (field->front() == KEPT_OLD || field->front() == NO_OLD) {
            journal.files.push_back({path, field->front() == KEPT_OLD});
        } else if (field->front() == FOLDER_MADE) {
            journal.folders.push_back(path);
        } else {
            damaged(fmt::format("\"{}\" is of no known kind", *field));
        }
    }
    return journal;
}

/// Moves the set in, durably.
void rollForward(const fs::path& destination, const Journal& journal) {
    const fs::path staging = destination / StagedFiles::FOLDER;
    std::set<fs::path> touched{destination};
    for (const fs::path& folder : journal.folders) {
        std::error_code error;
        fs::create_directory(destination / folder, error);
        check(error, destination / folder);
        touched.insert((destination / folder).parent_path());
    }
    for (std::size_t index = 0; index < journal.files.size(); ++index) {
        const fs::path place = placeOf(destination, journal.files[index].name);
        // One that is gone was moved in before a kill.
        if (const std::optional<fs::path> copy = pending(stagedCopy(staging, index))) {
            moveInto(*copy, place);
        }
        touched.insert(place.parent_path());
    }
    syncFolders(touched);
}

/// Puts back, durably, what the set replaced, and takes away what it added. A file that was never moved in is not
/// touched. Each step may be taken again.
void rollBack(const fs::path& destination, const Journal& journal) {
    const fs::path staging = destination / StagedFiles::FOLDER;
    std::set<fs::path> touched{destination};
    for (std::size_t index = journal.files.size(); index-- > 0;) {
        if (standsThere(stagedCopy(staging, index))) {
            continue;
        }
        const fs::path place = placeOf(destination, journal.files[index].name);
        std::error_code error;
        fs::remove(temporaryFileOf(place), error);
        if (journal.files[index].keptOld) {
            // One that is gone was moved back before a kill.
            if (const std::optional<fs::path> old = pending(oldCopy(staging, index))) {
                moveInto(*old, place);
            }
        } else if (isPlainFile(place)) {
            // Nothing stood there before, so what stands there now is the set's.
            fs::remove(place, error);
            check(error, place);
        }
        touched.insert(place.parent_path());
    }
    for (auto folder = journal.folders.rbegin(); folder != journal.folders.rend(); ++folder) {
        std::error_code inUse;
        fs::remove(destination / *folder, inUse);
        touched.insert((destination / *folder).parent_path());
    }
    syncFolders(touched);
}

/// The journal goes first, since without it the staged files are only to be cleared away.
void clear(const fs::path& staging) {
    std::error_code error;
    fs::remove(staging / JOURNAL, error);
    check(removeAll(staging), staging);
}

/// Moves the set in, or when that fails, back out, and clears the staging folder. The reason when it was moved back
/// out; throws, leaving the journal, when that failed too.
std::optional<std::string> carryOut(const fs::path& destination, Journal& journal) {
    const fs::path staging = destination / StagedFiles::FOLDER;
    std::optional<std::string> failure;
    if (!journal.back) {
        try {
            rollForward(destination, journal);
        } catch (const std::runtime_error& error) {
            failure = error.what();
            journal.back = true;
            writeJournal(staging, journal);
        }
    }
    if (journal.back) {
        rollBack(destination, journal);
        failure = failure.value_or("it was being moved back");
    }
    clear(staging);
    return failure;
}

/// The old file at the place of the staged file `index`, kept in the staging folder by a second name where it can,
/// else as a copy. False when there is none to keep: nothing stands there, or something that a file cannot replace.
bool keepOld(const fs::path& destination, const fs::path& name, std::size_t index) {
    const fs::path place = placeOf(destination, name);
    const fs::path kept = oldCopy(destination / StagedFiles::FOLDER, index);
    std::error_code missing;
    const fs::file_type old = fs::symlink_status(place, missing).type();
    if (old != fs::file_type::regular && old != fs::file_type::symlink) {
        return false;
    }
    std::error_code noHardLinks;
    fs::create_hard_link(place, kept, noHardLinks);
    if (noHardLinks && old == fs::file_type::regular) {
        fs::copy_file(place, kept);
        sync(kept);
    } else {
        check(noHardLinks, place);
    }
    return true;
}

/// Keeps the old files and finds the folders to make. The destination does not change.
Journal plan(const fs::path& destination, const std::vector<fs::path>& files) {
    Journal journal;
    std::set<fs::path> planned;
    for (std::size_t index = 0; index < files.size(); ++index) {
        fs::path folder;
        for (const fs::path& name : files[index].parent_path()) {
            folder /= name;
            if (!standsThere(destination / folder) && planned.insert(folder).second) {
                journal.folders.push_back(folder);
            }
        }
        journal.files.push_back({files[index], keepOld(destination, files[index], index)});
    }
    return journal;
}

/// The file system that a folder lies on, through links.
dev_t deviceOf(const fs::path& folder) {
    struct stat status {};
    check(std::error_code(::stat(folder.c_str(), &status) == 0 ? 0 : errno, std::system_category()), folder);
    return status.st_dev;
}

/// The folder where a file lands, or the nearest above it that stands, since the set makes the rest.
fs::path landingFolder(const fs::path& place) {
    fs::path folder = place.parent_path();
    while (!isThere(folder) && !leadsNowhere(folder) && folder.has_relative_path()) {
        folder = folder.parent_path();
    }
    return folder;
}

/// The room that a set takes on another file system, which it reaches by copies: what it adds to the files that it
/// replaces, and the largest file, new or old, which stands twice while it goes in or back out.
class Room {
public:
    explicit Room(const fs::path& folder) {
        struct statvfs space {};
        check(std::error_code(::statvfs(folder.c_str(), &space) == 0 ? 0 : errno, std::system_category()), folder);
        _block = std::max<std::uint64_t>(space.f_frsize, 1);
        _available = std::uint64_t{space.f_bavail} * space.f_frsize;
    }

    /// False once the set no longer fits.
    bool take(const fs::path& incoming, const fs::path& outgoing) {
        const std::uint64_t in = blocksOf(incoming);
        const std::uint64_t out = blocksOf(outgoing);
        _grows += in > out ? in - out : 0;
        _largest = std::max({_largest, in, out});
        return _grows + _largest <= _available;
    }

private:
    /// 0 for none.
    std::uint64_t blocksOf(const fs::path& file) const {
        std::error_code none;
        const std::uintmax_t bytes = isPlainFile(file) ? fs::file_size(file, none) : 0;
        return none ? 0 : (bytes + _block - 1) / _block * _block;
    }

    std::uint64_t _block = 1;
    std::uint64_t _available = 0;
    std::uint64_t _grows = 0;
    std::uint64_t _largest = 0;
};

/// Throws when a file cannot go where it lands: the folder there, which may be where a link leads, is out of reach
/// or cannot be written, or another file system there has too little room. The staged files are in, and nothing
/// has yet been moved.
void checkLandings(const fs::path& destination, const std::vector<fs::path>& files) {
    const fs::path staging = destination / StagedFiles::FOLDER;
    const dev_t local = deviceOf(staging);
    std::map<dev_t, Room> rooms;
    for (std::size_t index = 0; index < files.size(); ++index) {
        const fs::path place = placeOf(destination, files[index]);
        const fs::path folder = landingFolder(place);
        if (leadsNowhere(folder) || !isThere(folder)) {
            refuse(files[index].native(), "would go where a link leads nowhere");
        }
        if (::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0) {
            refuse(files[index].native(), fmt::format("cannot be written where it goes: {}", std::strerror(errno)));
        }
        const dev_t device = deviceOf(folder);
        if (device != local &&
            !rooms.try_emplace(device, folder).first->second.take(stagedCopy(staging, index), place)) {
            refuse(files[index].native(), "does not fit where it goes");
        }
    }
}

}  // namespace

StagedFiles::StagedFiles(fs::path destination, ReservedNames reserved, std::stop_token stop)
    : _destination(std::move(destination)),
      _reserved(std::move(reserved)),
      _staging(_destination / FOLDER),
      _stop(std::move(stop)) {
    try {
        finishInterrupted(_destination, _reserved);
    } catch (const std::runtime_error&) {
        // Cleared away all the same; this set then makes its own files whole.
    }
    fs::create_directories(_staging);
}

StagedFiles::~StagedFiles() {
    if (!_unsettled) {
        std::ignore = removeAll(_staging);
    }
}

fs::path StagedFiles::checkedName(std::string name, const ReservedNames& reserved) {
    std::ranges::replace(name, '\\', '/');  // some Windows tools write them
    const fs::path written(name);
    if (name.empty() || written.is_absolute() || (name.size() > 1 && name[1] == ':')) {
        refuse(name, "is not a relative path");
    }
    if (std::find(written.begin(), written.end(), "..") != written.end()) {
        refuse(name, "climbs out of its folder");
    }
    fs::path path = written.lexically_normal();
    if (path.filename() == ".") {
        refuse(name, "names no file");
    }
    const auto isReserved = [first = path.begin()->native()](std::string_view other) {
        return ::strcasecmp(first.c_str(), std::string(other).c_str()) == 0;
    };
    if (isReserved(FOLDER) || std::ranges::any_of(reserved, isReserved)) {
        refuse(name, "would replace the app's own files");
    }
    return path;
}

void StagedFiles::add(const fs::path& path, const Source& source) {
    const fs::path name = checkedName(path.native(), _reserved);
    Descriptor file(stagedCopy(_staging, _files.size()), O_WRONLY | O_CREAT | O_EXCL);
    while (const std::size_t size = source(_buffer)) {
        if (_stop.stop_requested()) {
            throw std::runtime_error("stopped");
        }
        check(file.write({_buffer.data(), size}), path);
    }
    // Lets the disk work while the next file is written, so that the syncs at the end find little left to do.
    ::sync_file_range(file.number(), 0, 0, SYNC_FILE_RANGE_WRITE);
    check(file.close(), path);
    _files.push_back(name);
}

void StagedFiles::commit() {
    for (std::size_t index = 0; index < _files.size(); ++index) {
        sync(stagedCopy(_staging, index));
    }
    checkLandings(_destination, _files);
    Journal journal = plan(_destination, _files);
    _unsettled = true;
    writeJournal(_staging, journal);
    const std::optional<std::string> failure = carryOut(_destination, journal);
    _unsettled = false;
    if (failure) {
        throw std::runtime_error(*failure);
    }
}

bool StagedFiles::isUnsettled(const fs::path& destination) {
    return standsThere(destination / FOLDER / JOURNAL);
}

StagedFiles::Interrupted StagedFiles::finishInterrupted(const fs::path& destination, const ReservedNames& reserved) {
    const fs::path staging = destination / FOLDER;
    std::error_code error;
    const fs::file_type type = fs::symlink_status(staging, error).type();
    if (type == fs::file_type::not_found) {
        return Interrupted::none;
    }
    if (type != fs::file_type::directory) {
        check(removeAll(staging), staging);
        return Interrupted::none;
    }
    try {
        std::optional<Journal> journal = readJournal(staging, reserved);
        if (!journal) {
            clear(staging);
            return Interrupted::none;
        }
        return carryOut(destination, *journal) ? Interrupted::rolledBack : Interrupted::finished;
    } catch (const std::runtime_error&) {
        clear(staging);
        throw;
    }
}

}  // namespace platform
