#include <fmt/core.h>

#include <CLI/CLI.hpp>

#include "platform/desktop/CommandLine.h"
#include "platform/desktop/NotificationDisplay.h"
#include "platform/desktop/NotificationQueue.h"

namespace {

using namespace platform;

constexpr int EXIT_TRY_AGAIN = 1;

int deliver(const std::string& folder) {
    NotificationDisplay display(NotificationDisplay::Clicks::ignored);
    const auto now = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
    bool allShown = true;
    const auto error = NotificationQueue(folder).deliver(now, [&](const Notification& notification) {
        const bool shown = display.show(notification);
        allShown = allShown && shown;
        return shown;
    });
    if (error) {
        throw std::system_error(error, folder);
    }
    if (!allShown) {
        fmt::print(stderr, "quagmarsh-remind: no notification daemon answers\n");
        return EXIT_TRY_AGAIN;
    }
    return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder;
    CLI::App app("Shows the Quagmarsh reminders that are due. The app has a systemd timer start it.",
                 "quagmarsh-remind");
    app.add_option("folder", folder, "The \"reminders\" folder of the app's documents folder")
        ->required()
        ->check(CLI::ExistingDirectory);
    return runProgram(app, argc, argv, [&] { return deliver(folder); });
}
