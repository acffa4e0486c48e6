#pragma once

#include <list>
#include <memory>
#include <vector>

#include "platform/runtime/LocalNotifications.h"

using GMainContext = struct _GMainContext;

namespace platform {

/// Shows notifications through the desktop's notification daemon. Its calls wait for the daemon, so they do not
/// belong on the loop. A program has one at a time, used by one thread at a time.
class NotificationDisplay {
public:
    /// A program that ends at once must not offer a click that no one would hear.
    enum class Clicks { ignored, reported };

    explicit NotificationDisplay(Clicks clicks);
    NotificationDisplay(const NotificationDisplay&) = delete;
    NotificationDisplay& operator=(const NotificationDisplay&) = delete;
    ~NotificationDisplay();

    /// False when no daemon took it.
    bool show(const Notification& notification);

    /// Those that the user has clicked since the last call.
    std::vector<Notification> takeSelected();

    /// Whether any is still on the screen, as of the last `takeSelected`.
    bool hasOpen() const;

private:
    struct Bubble;

    Clicks _clicks;
    /// The daemon's signals wait here, apart from those of other users of GLib.
    std::shared_ptr<GMainContext> _context;
    std::list<Bubble> _open;
};

}  // namespace platform
