#pragma once

#include <filesystem>
#include <string>

#include "platform/desktop/NotificationQueue.h"

namespace platform {

/// Has the user's systemd manager start the delivery program whenever a notification of a queue is due, so that
/// it arrives with the app closed. The two units hold times and paths only; the texts stay in the queue.
class SystemdTimer {
public:
    struct Setup {
        std::filesystem::path unitFolder;
        /// Started with the queue's folder as its one argument.
        std::filesystem::path deliveryProgram;
        std::filesystem::path systemctl = "systemctl";

        /// The user's own unit folder, and the delivery program beside the running one.
        static Setup standard();
    };

    enum class Outcome { done, noManager, failed };

    SystemdTimer(Setup setup, NotificationQueue queue);

    /// Makes the timer match the queue; an empty queue removes the units. It waits for the manager.
    Outcome update() const;

private:
    Outcome install(const std::vector<PendingNotification>& entries) const;
    Outcome remove() const;
    bool systemctl(std::vector<std::string> arguments) const;
    std::string serviceText() const;

    Setup _setup;
    NotificationQueue _queue;
    std::filesystem::path _timerFile;
    std::filesystem::path _serviceFile;
};

}  // namespace platform
