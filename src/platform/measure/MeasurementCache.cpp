#include "platform/measure/MeasurementCache.h"

#include <fmt/core.h>

#include <algorithm>
#include <limits>
#include <set>
#include <sstream>

#include "platform/runtime/Files.h"
#include "platform/runtime/Text.h"

namespace platform {
namespace {

constexpr char EXTENSION[] = ".batch";

bool isQuery(std::string_view text) {
    return std::ranges::all_of(text,
                               [](char character) { return character > ' ' && character <= '~' && character != '#'; });
}

}  // namespace

MeasurementCache::MeasurementCache(std::filesystem::path folder) : _folder(std::move(folder)) {
    for (const auto& file : listFolder(_folder)) {
        if (file.extension() == EXTENSION) {
            load(file);
        }
    }
    _nextNumber = _entries.empty() ? 0 : _entries.rbegin()->first + 1;
}

std::filesystem::path MeasurementCache::fileOf(std::int64_t batch) const {
    return _folder / (std::to_string(batch) + EXTENSION);
}

void MeasurementCache::load(const std::filesystem::path& file) {
    const auto text = readFile(file);
    if (!text) {
        return;
    }
    const auto countBefore = _entries.size();
    for (const auto& line : split(*text, '\n')) {
        std::istringstream fields(line);
        std::int64_t number = 0;
        Entry entry;
        const bool isWhole = (fields >> number >> entry.time >> entry.query) && fields.eof() && isQuery(entry.query);
        const bool inRange = number >= 0 && number < std::numeric_limits<std::int64_t>::max() / 2;
        // An entry in another batch's file could never be removed from it, and would be sent on every launch.
        if (isWhole && inRange && fileOf(number / BATCH_SIZE) == file) {
            _entries.emplace(number, std::move(entry));
        }
    }
    if (_entries.size() == countBefore) {
        std::ignore = Files::inst().remove(file);
    }
}

void MeasurementCache::save(std::int64_t batch) const {
    std::string text;
    const auto end = _entries.lower_bound((batch + 1) * BATCH_SIZE);
    for (auto each = _entries.lower_bound(batch * BATCH_SIZE); each != end; ++each) {
        text += fmt::format("{} {} {}\n", each->first, each->second.time, each->second.query);
    }
    Files::inst().writeAsync(fileOf(batch), std::move(text));
}

std::int64_t MeasurementCache::add(Entry entry) {
    const std::int64_t number = _nextNumber++;
    _entries.emplace(number, std::move(entry));
    save(number / BATCH_SIZE);
    return number;
}

void MeasurementCache::remove(std::int64_t number) {
    removeAll({number});
}

void MeasurementCache::removeIf(const std::function<bool(const Entry&)>& isUnwanted) {
    std::vector<std::int64_t> unwanted;
    for (const auto& [number, entry] : _entries) {
        if (isUnwanted(entry)) {
            unwanted.push_back(number);
        }
    }
    removeAll(unwanted);
}

void MeasurementCache::trim(std::int64_t capacity, std::int64_t oldestTime) {
    std::vector<std::int64_t> unwanted;
    for (const auto& [number, entry] : _entries) {
        if (std::ssize(_entries) - std::ssize(unwanted) <= capacity && entry.time >= oldestTime) {
            break;
        }
        unwanted.push_back(number);
    }
    removeAll(unwanted);
}

void MeasurementCache::removeAll(const std::vector<std::int64_t>& numbers) {
    std::set<std::int64_t> changed;
    for (const auto number : numbers) {
        if (_entries.erase(number) > 0) {
            changed.insert(number / BATCH_SIZE);
        }
    }
    for (const auto batch : changed) {
        save(batch);
    }
}

}  // namespace platform
