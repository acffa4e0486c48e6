#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// New files for a folder, written out of sight and then moved in together. Until commit() the folder is untouched,
/// and at every moment each of its files is the old one or the new one. A journal names the set while it is moved in,
/// and while it is moved back out after a failure, so that `finishInterrupted` can finish either after a kill and the
/// folder holds one set whole. Failures throw std::runtime_error.
class StagedFiles {
public:
    /// The staging folder, which lies in the destination so that a move is a rename.
    static constexpr std::string_view FOLDER = ".staged";

    /// Puts the next piece of a file into the buffer and returns its size: 0 at the file's end.
    using Source = std::function<std::size_t(std::span<char>)>;

    /// Files and folders, directly in the destination, that no file of a set may be or lie in. Case is ignored, as it
    /// is by some devices' file systems. The staging folder is always one.
    using ReservedNames = std::vector<std::string>;

    /// What `finishInterrupted` found.
    enum class Interrupted { none, finished, rolledBack };

    /// One set at a time for a destination. What a killed run left there is finished or cleared away.
    StagedFiles(std::filesystem::path destination, ReservedNames reserved, std::stop_token stop);
    ~StagedFiles();
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    /// `name`, which comes from outside, as a path that a set may write relative to its destination. Throws when it is
    /// absolute, climbs out, names no file or lies in a reserved name. Links on the disk are the user's, and followed.
    static std::filesystem::path checkedName(std::string name, const ReservedNames& reserved);

    /// `path` is relative to the destination, and judged by `checkedName`. Fails once asked to stop.
    void add(const std::filesystem::path& path, const Source& source);

    /// Moves every file in, durably. It throws before it moves any when one cannot go where it lands: a folder there,
    /// or where a link leads, that cannot be reached or written, or another file system without the room for the set.
    /// If one cannot be moved, those moved are moved back, and no other is touched, and it throws. If that too fails,
    /// the journal stays for the next start.
    void commit();

    /// Finishes a commit that a killed run began: moves in the rest, or moves the set back out when one cannot be
    /// moved in, or finishes moving it back out; then removes every staged file. A staging folder that is a link or a
    /// file is removed itself, unread. When the journal is damaged or names what the set may not write, or the set can
    /// go neither way, the staged files are removed all the same and it throws: the folder may hold a mix of the sets.
    static Interrupted finishInterrupted(const std::filesystem::path& destination, const ReservedNames& reserved);

    /// Whether a journal stands in `destination`: a commit under way, or one that a kill or a failed roll-back left for
    /// `finishInterrupted`. Meanwhile the folder may hold a mix of two sets.
    static bool isUnsettled(const std::filesystem::path& destination);

private:
    std::filesystem::path _destination;
    ReservedNames _reserved;
    std::filesystem::path _staging;
    std::stop_token _stop;
    std::vector<char> _buffer = std::vector<char>(256 * 1024);
    std::vector<std::filesystem::path> _files;
    /// A journal stands that the next start must carry out.
    bool _unsettled = false;
};

}  // namespace platform
