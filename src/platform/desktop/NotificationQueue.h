#pragma once

#include <filesystem>
#include <functional>
#include <system_error>
#include <vector>

#include "platform/runtime/LocalNotifications.h"

namespace platform {

struct PendingNotification {
    Notification notification;
    std::chrono::sys_seconds due;
};

/// The notifications that are still to be shown: one file in a folder of its own, shared by the app and the
/// delivery program. Each operation locks the folder, so that nothing is shown twice. Safe on any thread.
class NotificationQueue {
public:
    /// One that has waited this long, as through a night with the machine off, is no longer true and is dropped.
    static constexpr std::chrono::minutes STALE_AFTER{30};

    explicit NotificationQueue(std::filesystem::path folder) : _folder(std::move(folder)) {}

    const std::filesystem::path& folder() const { return _folder; }

    /// Damaged entries are left out.
    std::vector<PendingNotification> pending() const;

    [[nodiscard]] std::error_code add(const PendingNotification& entry) const;
    [[nodiscard]] std::error_code clear() const;

    /// Hands all that are due to `show`. One for which it returns false stays for another try.
    [[nodiscard]] std::error_code deliver(WallTime now, const std::function<bool(const Notification&)>& show) const;

private:
    std::filesystem::path file() const { return _folder / "pending.json"; }
    std::error_code change(const std::function<void(std::vector<PendingNotification>&)>& edit) const;

    std::filesystem::path _folder;
};

}  // namespace platform
