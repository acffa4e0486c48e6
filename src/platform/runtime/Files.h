#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/runtime/Run.h"
#include "platform/runtime/Worker.h"

namespace platform {

class Descriptor;

// These functions work on the disk as it is, on any thread.

/// Whether a file or folder of that name can be seen. Never throws.
bool isThere(const std::filesystem::path& path);

/// The whole of a regular file, or none when it is missing or unreadable.
std::optional<std::string> readFile(const std::filesystem::path& file);

/// The same, and when it gives none, `error` says why.
std::optional<std::string> readFile(const std::filesystem::path& file, std::error_code& error);

/// Makes `file` hold `contents`, creating the folders above it. Whatever happens meanwhile, the file is the old
/// one or the new one, and after a success it is the new one even if the power fails. Where `file` is a link to a
/// file, the file that it leads to is replaced, and the link stays.
[[nodiscard]] std::error_code replaceFile(const std::filesystem::path& file, std::string_view contents);

/// Writes a file piece by piece as `replaceFile` writes it whole, creating the folders above it. What is written goes
/// to a temporary file beside it, which `commit` syncs and renames into place; until then the file is the old one,
/// and a writer that ends uncommitted removes what it wrote. Each call gives the first error so far.
class FileWriter {
public:
    explicit FileWriter(const std::filesystem::path& file);
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;
    ~FileWriter();

    [[nodiscard]] std::error_code write(std::string_view bytes);
    /// Writes over bytes already written, from `offset` on.
    [[nodiscard]] std::error_code writeAt(std::uint64_t offset, std::string_view bytes);
    /// After a success the file is the new one, even if the power fails. Nothing can be written after this.
    [[nodiscard]] std::error_code commit();

private:
    std::filesystem::path _file;
    std::filesystem::path _folder;
    std::filesystem::path _temporary;
    std::unique_ptr<Descriptor> _descriptor;
    std::error_code _error;
};

/// The temporary file beside `file` that a write of it goes through, of one fixed name, so that what a kill leaves
/// behind goes with the next write. A name too long to take the marks of one is shortened, within the limit of a name.
std::filesystem::path temporaryFileOf(const std::filesystem::path& file);

/// Whether `path` is the temporary file that `replaceFile` writes beside a file whose name is not too long for it,
/// which only a kill leaves behind.
bool isUnfinishedWrite(const std::filesystem::path& path);

/// The file that `path` is the temporary file of, or none when it is no such file.
std::optional<std::filesystem::path> unfinishedWriteOf(const std::filesystem::path& path);

/// Whether a regular file of that name can be seen, through any links. Never throws.
bool isFile(const std::filesystem::path& path);

/// Whether a regular file stands at `path` itself, not a link to one. Never throws.
bool isPlainFile(const std::filesystem::path& path);

/// Whether a link stands at `path` that leads to nothing that can be seen, as when it leads to a disk that is away.
/// Never throws.
bool leadsNowhere(const std::filesystem::path& path);

/// Where a write to `path` lands: the file that a link there leads to, or `path` itself.
std::filesystem::path followed(const std::filesystem::path& path);

/// Removes a file, a link or a folder with all that it holds, and never what a link leads to: a link is removed
/// itself, also with a trailing slash. The links on the way to `path` are followed. A missing one is no error.
[[nodiscard]] std::error_code removeAll(const std::filesystem::path& path);

/// A folder's entries sorted by name; empty when it cannot be listed.
std::vector<std::filesystem::path> listFolder(const std::filesystem::path& folder);

/// Keeps every other process that asks the same off `folder` until this process ends, however it ends: an advisory
/// lock on the folder itself, which makes nothing in it. Ask once in a process. `std::errc::operation_would_block`
/// when another process holds the folder; any other error says that it cannot be held here.
[[nodiscard]] std::error_code holdUntilExit(const std::filesystem::path& folder);

/// Marks a file or folder for backup tools. A file system that keeps no such marks ignores it.
void setExcludedFromBackup(const std::filesystem::path& path, bool excluded);

/// The loop's way to the files that it writes: writes land in the order made, a read sees the writes before it,
/// and the run does not end before the last has landed. Reads and writes follow links, the user's arrangement of
/// their folders; a removal never reaches through one.
class Files : public Object, public Singleton<Files> {
public:
    using Completion = std::function<void(std::error_code)>;

    ~Files() override;

    std::optional<std::string> read(const std::filesystem::path& file) const;
    /// When it gives none, `error` says why.
    std::optional<std::string> read(const std::filesystem::path& file, std::error_code& error) const;

    /// `replaceFile`, finished before it returns.
    [[nodiscard]] std::error_code write(const std::filesystem::path& file, std::string_view contents);

    /// `replaceFile` in the background. A failure is traced; `guard` a completion with its owner.
    void writeAsync(const std::filesystem::path& file, std::string contents, Completion done = {});

    /// `removeAll`, after the writes made so far.
    [[nodiscard]] std::error_code remove(const std::filesystem::path& path);

    /// Moves what stands at `file`, which cannot be read as what it must be, to "NAME.unreadable-N.EXT" beside it,
    /// after the writes made so far, so that nothing is written over it. N is one more than the newest so far, and
    /// only the newest `KEPT_ASIDE` are kept. A link is moved itself. The new name, or none when it was not moved.
    std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file);

    /// Removes what the app itself left at `path`, a download or what a kill left of a write, after the writes made so
    /// far: only a plain file, and never a link or a folder, which are the user's. A failure is traced.
    void removeLeftover(const std::filesystem::path& path);

    static constexpr std::size_t KEPT_ASIDE = 5;

    /// Blocks until the writes made so far have landed.
    void flush();

private:
    std::map<std::filesystem::path, std::shared_ptr<const std::string>> _unwritten;
    Worker _writer;
};

}  // namespace platform
