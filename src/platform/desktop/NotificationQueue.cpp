#include "platform/desktop/NotificationQueue.h"

#include <fcntl.h>
#include <sys/file.h>

#include <nlohmann/json.hpp>

#include "platform/runtime/Descriptor.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Json.h"

namespace platform {
namespace {

using nlohmann::json;

/// The end of the year 9999, in seconds since 1970.
constexpr std::int64_t LATEST_DUE = 253'402'300'799;

json toJson(const std::vector<PendingNotification>& entries) {
    json records = json::array();
    for (const auto& [notification, due] : entries) {
        records.push_back({{"id", notification.id},
                           {"title", notification.title},
                           {"body", notification.body},
                           {"sound", notification.playSound},
                           {"due", due.time_since_epoch().count()}});
    }
    return records;
}

std::optional<PendingNotification> fromJson(json record) {
    if (!record.is_object() || !record["id"].is_number_integer() || !record["title"].is_string() ||
        !record["body"].is_string() || !record["due"].is_number_unsigned() ||
        record["due"].get<std::uint64_t>() > LATEST_DUE) {
        return std::nullopt;
    }
    return PendingNotification{
        {.id = record["id"], .title = record["title"], .body = record["body"], .playSound = record["sound"] == true},
        std::chrono::sys_seconds(std::chrono::seconds(record["due"].get<std::int64_t>()))};
}

}  // namespace

std::vector<PendingNotification> NotificationQueue::pending() const {
    std::vector<PendingNotification> entries;
    if (const json records = parseJson(readFile(file()).value_or("")); records.is_array()) {
        for (const json& record : records) {
            if (auto entry = fromJson(record)) {
                entries.push_back(std::move(*entry));
            }
        }
    }
    return entries;
}

std::error_code NotificationQueue::add(const PendingNotification& entry) const {
    return change([&](auto& entries) { entries.push_back(entry); });
}

std::error_code NotificationQueue::clear() const {
    return change([](auto& entries) { entries.clear(); });
}

std::error_code NotificationQueue::deliver(WallTime now, const std::function<bool(const Notification&)>& show) const {
    if (std::ranges::none_of(pending(), [now](const PendingNotification& entry) { return entry.due <= now; })) {
        return {};
    }
    return change([&](auto& entries) {
        std::erase_if(entries, [&](const PendingNotification& entry) {
            return entry.due <= now && (now - entry.due >= STALE_AFTER || show(entry.notification));
        });
    });
}

std::error_code NotificationQueue::change(const std::function<void(std::vector<PendingNotification>&)>& edit) const {
    std::error_code error;
    std::filesystem::create_directories(_folder, error);
    if (error) {
        return error;
    }
    // Keeps other threads and programs waiting. A file system without locks lets them through.
    const Descriptor lock(_folder, O_RDONLY | O_DIRECTORY);
    while (::flock(lock.number(), LOCK_EX) != 0 && errno == EINTR) {
    }
    auto entries = pending();
    edit(entries);
    if (entries.empty()) {
        // Removing needs no free space, so reminders can be switched off on a full disk.
        std::filesystem::remove(file(), error);
        return error;
    }
    return replaceFile(file(), jsonText(toJson(entries), 4));
}

}  // namespace platform
