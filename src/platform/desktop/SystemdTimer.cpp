#include "platform/desktop/SystemdTimer.h"

#include <fmt/chrono.h>
#include <glib.h>

#include "platform/runtime/Files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

/// Each documents folder has units of its own.
std::string unitName(const fs::path& queueFolder) {
    return fmt::format("quagmarsh-reminders-{:08x}", g_str_hash(queueFolder.c_str()));
}

/// One word of a unit's command line, whatever the path holds.
std::string unitWord(const fs::path& path) {
    std::string word = "\"";
    for (const char character : path.native()) {
        if (character == '%') {
            word += "%%";
        } else if (g_ascii_isprint(character) && character != '"' && character != '\\') {
            word += character;
        } else {
            word += fmt::format("\\x{:02x}", static_cast<unsigned char>(character));
        }
    }
    return word + '"';
}

std::string timerText(const std::vector<PendingNotification>& entries) {
    std::string times;
    for (const PendingNotification& entry : entries) {
        times += fmt::format("OnCalendar={:%F %T} UTC\n", fmt::gmtime(entry.due.time_since_epoch().count()));
    }
    return "[Unit]\nDescription=Quagmarsh reminders\n\n"
           "[Timer]\n" +
           times +
           "AccuracySec=1s\nPersistent=true\n\n"
           "[Install]\nWantedBy=timers.target\n";
}

}  // namespace

SystemdTimer::Setup SystemdTimer::Setup::standard() {
    std::error_code error;
    return {.unitFolder = fs::path(g_get_user_config_dir()) / "systemd" / "user",
            .deliveryProgram = fs::read_symlink("/proc/self/exe", error).replace_filename("quagmarsh-remind")};
}

SystemdTimer::SystemdTimer(Setup setup, NotificationQueue queue)
    : _setup(std::move(setup)),
      _queue(std::move(queue)),
      _timerFile(_setup.unitFolder / (unitName(_queue.folder()) + ".timer")),
      _serviceFile(fs::path(_timerFile).replace_extension(".service")) {}

SystemdTimer::Outcome SystemdTimer::update() const {
    if (!systemctl({"show", "--property=Version"})) {
        return Outcome::noManager;
    }
    const auto entries = _queue.pending();
    return entries.empty() ? remove() : install(entries);
}

SystemdTimer::Outcome SystemdTimer::install(const std::vector<PendingNotification>& entries) const {
    const std::string timer = _timerFile.filename();
    const bool installed = g_file_test(_setup.deliveryProgram.c_str(), G_FILE_TEST_IS_EXECUTABLE) &&
                           !replaceFile(_serviceFile, serviceText()) && !replaceFile(_timerFile, timerText(entries)) &&
                           systemctl({"daemon-reload"}) && systemctl({"enable", timer}) &&
                           systemctl({"restart", timer});
    return installed ? Outcome::done : Outcome::failed;
}

SystemdTimer::Outcome SystemdTimer::remove() const {
    if (!isThere(_timerFile)) {
        return Outcome::done;
    }
    std::error_code error;
    const bool removed = systemctl({"disable", "--now", _timerFile.filename()}) && fs::remove(_timerFile, error) &&
                         fs::remove(_serviceFile, error) && systemctl({"daemon-reload"});
    return removed ? Outcome::done : Outcome::failed;
}

bool SystemdTimer::systemctl(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), {_setup.systemctl, "--user"});
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    const auto flags = GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL);
    int status = 0;
    return g_spawn_sync(nullptr, argv.data(), nullptr, flags, nullptr, nullptr, nullptr, nullptr, &status, nullptr) &&
           status == 0;
}

std::string SystemdTimer::serviceText() const {
    // The colon keeps a "$" in a path as it is. Just after log-in the daemon may not be up yet: hence the restart.
    return fmt::format(
        "[Unit]\nDescription=Show the Quagmarsh reminders that are due\n"
        "StartLimitIntervalSec=1h\nStartLimitBurst=60\n\n"
        "[Service]\nType=oneshot\nExecStart=:{} {}\nRestart=on-failure\nRestartPreventExitStatus=2\nRestartSec=30\n",
        unitWord(_setup.deliveryProgram), unitWord(_queue.folder()));
}

}  // namespace platform
