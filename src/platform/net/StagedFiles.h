#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <span>
#include <stop_token>
#include <string_view>
#include <vector>

namespace platform {

/// New files for a folder, written out of sight and then moved in together. Until commit() the folder is untouched,
/// and at every moment each of its files is the old one or the new one. A commit that a kill cuts short is finished
/// by `finishInterrupted`, so that the folder holds either set whole. Failures throw std::runtime_error.
class StagedFiles {
public:
    /// The staging folder, which lies in the destination so that a move is a rename.
    static constexpr std::string_view FOLDER = ".staged";

    /// Puts the next piece of a file into the buffer and returns its size: 0 at the file's end.
    using Source = std::function<std::size_t(std::span<char>)>;

    /// One set at a time for a destination. What a killed run left there is finished or cleared away. Nothing is
    /// written where a link would lead it out of `within`.
    StagedFiles(std::filesystem::path destination, std::filesystem::path within, std::stop_token stop);
    ~StagedFiles();
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    /// `path` is relative to the destination; the caller has made sure that it stays inside. Fails once asked to stop.
    void add(const std::filesystem::path& path, const Source& source);

    /// Moves every file in, durably. If one cannot be moved, those before it are moved back.
    void commit();

    /// Moves in the rest of a set whose commit a killed run began, and removes every staged file. Fails, leaving the
    /// staged files to be tried again, when one cannot be moved.
    static void finishInterrupted(const std::filesystem::path& destination, const std::filesystem::path& within);

private:
    std::filesystem::path newCopy(std::size_t index) const;
    std::filesystem::path oldCopy(std::size_t index) const;
    void makeFolders(const std::filesystem::path& relative);
    void writeJournal() const;
    void moveIn(std::size_t index);
    void rollBack(std::size_t moved) noexcept;

    std::filesystem::path _destination;
    std::filesystem::path _within;
    std::filesystem::path _staging;
    std::stop_token _stop;
    std::vector<char> _buffer = std::vector<char>(256 * 1024);
    std::vector<std::filesystem::path> _files;
    std::set<std::filesystem::path> _folders;
    std::vector<std::filesystem::path> _foldersMade;
};

}  // namespace platform
