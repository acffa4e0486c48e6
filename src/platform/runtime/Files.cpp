#include "platform/runtime/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>

#include "platform/runtime/Descriptor.h"
#include "platform/runtime/Trace.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::error_code writeDurably(const fs::path& file, std::string_view contents) {
    Descriptor descriptor(file, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW);
    std::error_code error = descriptor.write(contents);
    if (!error) {
        error = descriptor.sync();
    }
    return error ? error : descriptor.close();
}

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

/// One fixed name, so that what a kill leaves behind goes with the next write.
fs::path temporaryOf(const fs::path& folder, const fs::path& file) {
    return folder / ("." + file.filename().string() + ".tmp");
}

/// A path that ends in a slash names the same as one without.
fs::path named(const fs::path& path) {
    return path.has_filename() ? path : path.parent_path();
}

bool isWithin(const fs::path& path, const fs::path& folder) {
    return std::ranges::mismatch(folder, path).in1 == folder.end();
}

/// A file, a link or a folder with all that it holds, and never what a link points to. A missing one is no error.
std::error_code removeWhole(const fs::path& path) {
    std::error_code error;
    fs::remove_all(named(path), error);
    return error;
}

class LeadsOut : public std::error_category {
public:
    const char* name() const noexcept override { return "files"; }
    std::string message(int /*code*/) const override { return "a link leads out of the folder"; }
};

}  // namespace

bool isThere(const fs::path& path) {
    std::error_code unreadable;
    return fs::exists(path, unreadable);
}

bool isFile(const fs::path& path) {
    std::error_code unreadable;
    return fs::is_regular_file(path, unreadable);
}

std::optional<std::string> readFile(const fs::path& file) {
    const Descriptor descriptor(file, O_RDONLY | O_NONBLOCK);
    struct stat status {};
    if (::fstat(descriptor.number(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    std::string contents;
    contents.reserve(static_cast<std::size_t>(status.st_size));
    std::array<char, 16384> block;
    while (const ssize_t count = ::read(descriptor.number(), block.data(), block.size())) {
        if (count > 0) {
            contents.append(block.data(), static_cast<std::size_t>(count));
        } else if (errno != EINTR) {
            return std::nullopt;
        }
    }
    return contents;
}

std::error_code replaceFile(const fs::path& file, std::string_view contents) {
    std::error_code error;
    const fs::path folder = fs::absolute(file, error).parent_path();
    if (!error) {
        error = createDurably(folder);
    }
    if (error) {
        return error;
    }
    const fs::path temporary = temporaryOf(folder, file);
    error = writeDurably(temporary, contents);
    if (!error) {
        fs::rename(temporary, file, error);
    }
    if (error) {
        ::unlink(temporary.c_str());
        return error;
    }
    return syncFolder(folder);
}

bool isUnfinishedWrite(const fs::path& path) {
    const std::string name = path.filename().string();
    return name.size() > 5 && temporaryOf(path.parent_path(), name.substr(1, name.size() - 5)) == path;
}

bool staysInside(const fs::path& path, const fs::path& folder) {
    const fs::path name = named(path);
    // Climbing back out of a link is not what a plain reading of the path says, so it is never trusted.
    if (std::ranges::find(name, "..") != name.end() || name.filename() == ".") {
        return false;
    }
    std::error_code error;
    const fs::path inside = fs::weakly_canonical(fs::absolute(folder, error), error);
    const fs::path above = fs::weakly_canonical(fs::absolute(name, error).parent_path(), error);
    return !error && isWithin(above / name.filename(), inside) && above / name.filename() != inside;
}

std::error_code leadsOut() {
    static const LeadsOut category;
    return {1, category};
}

std::error_code removeAll(const fs::path& path, const fs::path& folder) {
    return staysInside(path, folder) ? removeWhole(path) : leadsOut();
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
    const auto unwritten = _unwritten.find(file.lexically_normal());
    return unwritten == _unwritten.end() ? readFile(file) : *unwritten->second;
}

std::error_code Files::write(const fs::path& file, std::string_view contents) {
    flush();
    return refuses(file) ? leadsOut() : replaceFile(file, contents);
}

void Files::writeAsync(const fs::path& file, std::string contents, Completion done) {
    const fs::path key = file.lexically_normal();
    const auto shared = std::make_shared<const std::string>(std::move(contents));
    const bool refused = refuses(key);
    if (!refused) {
        _unwritten[key] = shared;
    }
    _writer.run(
        *this, [key, shared, refused] { return refused ? leadsOut() : replaceFile(key, *shared); },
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
    return refuses(path) ? leadsOut() : removeWhole(path);
}

std::optional<fs::path> Files::moveAside(const fs::path& file) {
    flush();
    if (refuses(file)) {
        return std::nullopt;
    }
    constexpr int MAX_KEPT = 1000;
    for (int number = 1; number <= MAX_KEPT; ++number) {
        const fs::path aside =
            fs::path(file).replace_extension(fmt::format("unreadable-{}{}", number, file.extension().string()));
        std::error_code error;
        if (fs::symlink_status(aside, error).type() == fs::file_type::not_found) {
            fs::rename(file, aside, error);
            return error ? std::nullopt : std::optional(aside);
        }
    }
    return std::nullopt;
}

void Files::flush() {
    _writer.finish();
    _unwritten.clear();
}

bool Files::refuses(const fs::path& path) {
    const fs::path& documents = documentsFolder();
    std::error_code error;
    const auto plainly = [&](const fs::path& given) { return fs::absolute(given, error).lexically_normal(); };
    if (!isWithin(plainly(path), named(plainly(documents))) || staysInside(path, documents)) {
        return false;
    }
    trace(this, "LEADS OUT OF THE DOCUMENTS FOLDER:", path);
    return true;
}

}  // namespace platform
