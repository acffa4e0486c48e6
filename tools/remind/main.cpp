#include <fmt/core.h>

#include <CLI/CLI.hpp>

#include "platform/desktop/NotificationDisplay.h"
#include "platform/desktop/NotificationQueue.h"

namespace {

using namespace platform;

constexpr int EXIT_TRY_AGAIN = 1;
constexpr int EXIT_BAD_INPUT = 2;

int fail(int status, std::string_view message) {
    fmt::print(stderr, "quagmarsh-remind: {}\n", message);
    return status;
}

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
        return fail(EXIT_BAD_INPUT, fmt::format("{}: {}", folder, error.message()));
    }
    return allShown ? 0 : fail(EXIT_TRY_AGAIN, "no notification daemon answers");
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder;
    CLI::App app("Shows the Quagmarsh reminders that are due. The app has a systemd timer start it.",
                 "quagmarsh-remind");
    app.add_option("folder", folder, "The \"reminders\" folder of the app's documents folder")
        ->required()
        ->check(CLI::ExistingDirectory);
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& help) {
        return app.exit(help);
    } catch (const CLI::Error& error) {
        return fail(EXIT_BAD_INPUT, error.what());
    }
    return deliver(folder);
}
