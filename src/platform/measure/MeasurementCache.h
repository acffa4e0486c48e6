#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {

/// The measurements that have not been delivered yet, oldest first, in memory and on the device. They lie in batch
/// files of one line each, so that a change rewrites one small file however long the backlog is.
class MeasurementCache {
public:
    static constexpr std::int64_t BATCH_SIZE = 25;

    struct Entry {
        /// When it was taken, in milliseconds since the Unix epoch.
        std::int64_t time = 0;
        std::string query;
    };
    using Entries = std::map<std::int64_t, Entry>;

    /// Reads what earlier runs left in `folder`, passing over damaged lines.
    explicit MeasurementCache(std::filesystem::path folder);

    /// By number; later measurements have higher ones.
    const Entries& entries() const { return _entries; }

    /// Returns the entry's number.
    std::int64_t add(Entry entry);
    void remove(std::int64_t number);
    void removeIf(const std::function<bool(const Entry&)>& isUnwanted);

    /// Drops the oldest entries until at most `capacity` are left and none was taken before `oldestTime`.
    void trim(std::int64_t capacity, std::int64_t oldestTime);

private:
    std::filesystem::path fileOf(std::int64_t batch) const;
    void load(const std::filesystem::path& file);
    void save(std::int64_t batch) const;
    /// Rewrites each file concerned once.
    void removeAll(const std::vector<std::int64_t>& numbers);

    std::filesystem::path _folder;
    Entries _entries;
    std::int64_t _nextNumber = 0;
};

}  // namespace platform
