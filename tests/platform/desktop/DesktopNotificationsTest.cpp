#include "platform/desktop/DesktopNotifications.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/runtime/Files.h"
#include "support/FolderContents.h"
#include "support/Process.h"
#include "support/RunCommand.h"
#include "support/TempFolder.h"
#include "support/TestRun.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

test::CommandResult shell(const std::string& command) {
    return test::runCommand({"sh", "-c", "exec 2>&1; " + command});
}

/// A display, a session bus and dunst, which end with the test.
class NotificationDaemon {
public:
    NotificationDaemon() {
        test::putFile(_folder / "dunstrc", "[global]\nmarkup = full\nstack_duplicates = false\n");
        _session.emplace(_display.on({"dbus-run-session", "--", "sh", "-c", R"(
            dunst -config "$0" &
            gdbus wait --session --timeout 30 org.freedesktop.Notifications
            echo "$DBUS_SESSION_BUS_ADDRESS"
            wait)",
                                      _folder / "dunstrc"}));
        ::setenv("DBUS_SESSION_BUS_ADDRESS", _session->awaitLine("unix:").value().c_str(), 1);
    }

    /// dunst ends with its display, and then the session takes its bus away.
    ~NotificationDaemon() {
        _display.stop();
        _session->wait();
    }

    /// "title|body" of all that was shown since the last call, oldest first.
    std::vector<std::string> takeShown() {
        shell("dunstctl close-all");
        const auto history = nlohmann::json::parse(shell("dunstctl history 2> /dev/null").output)["data"][0];
        std::vector<std::string> shown;
        for (const auto& entry : history) {
            shown.insert(shown.begin(), fmt::format("{}|{}", entry["summary"]["data"].get<std::string>(),
                                                    entry["body"]["data"].get<std::string>()));
        }
        shown.erase(shown.begin(), shown.begin() + std::exchange(_taken, std::ssize(shown)));
        return shown;
    }

private:
    test::TempFolder _folder;
    test::VirtualDisplay _display;
    std::optional<test::Process> _session;
    std::ptrdiff_t _taken = 0;
};

class DesktopNotificationsTest : public testing::Test {
protected:
    DesktopNotificationsTest() { setManagerRunning(false); }

    /// Stands in for systemctl, and notes its calls.
    void setManagerRunning(bool running) {
        test::putFile(setup.systemctl, running ? "#!/bin/sh\necho \"$*\" >> \"$0.calls\"\n" : "#!/bin/sh\nexit 1\n");
        fs::permissions(setup.systemctl, fs::perms::owner_all);
    }

    std::string managerCalls() const { return readFile(home / "systemctl.calls").value_or(""); }

    Ref<DesktopNotifications> open() {
        auto service = make<DesktopNotifications>(setup);
        for (const auto type : {LocalNotifications::DISPLAYED, LocalNotifications::SELECTED}) {
            service->listen(*service, type, [this](const Event& event) {
                events.push_back(fmt::format("{} {}", event.type(), event.data<Notification>()->id));
            });
        }
        service->registerForDelivery();
        return service;
    }

    test::CommandResult runDeliveryProgram(const NotificationQueue& queue, std::string_view environment = "") const {
        return shell(fmt::format("{} '{}' '{}'", environment, setup.deliveryProgram.string(), queue.folder().string()));
    }

    static std::chrono::sys_seconds realNow() {
        return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    }

    test::TempFolder home;
    SystemdTimer::Setup setup{home / "units", test::builtProgram("quagmarsh-remind"), home / "systemctl"};
    test::TestRun run;
    std::vector<std::string> events;
};

TEST_F(DesktopNotificationsTest, TheAppShowsWhatAnEarlierRunLeftOnceOnTimeAndAsPlainText) {
    NotificationDaemon daemon;
    auto service = open();
    service->schedule({.id = 1, .title = "Cancelled", .delay = 5s});
    service->cancelAll();
    service->schedule({.id = 76, .title = "$(reboot) %h", .body = "<b>Fish</b> & chips", .delay = 10s});
    service->schedule({.id = 77, .title = "Later", .delay = 1h});
    service.reset();

    run.restart();
    service = open();
    run.wait(9s);
    EXPECT_THAT(events, IsEmpty());
    run.wait(3s);
    EXPECT_THAT(events, ElementsAre("notificationDisplayed 76"));

    shell("dunstctl action");
    EXPECT_TRUE(run.until([&] { return events.size() > 1; }, 30min));
    EXPECT_THAT(events, ElementsAre("notificationDisplayed 76", "notificationSelected 76"));
    EXPECT_THAT(daemon.takeShown(), ElementsAre("$(reboot) %h|&lt;b&gt;Fish&lt;/b&gt; &amp; chips"));
    EXPECT_EQ(NotificationQueue(run.documents() / "reminders").pending().size(), 1);
    EXPECT_THAT(listFolder(setup.unitFolder), IsEmpty());
}

TEST_F(DesktopNotificationsTest, TheDeliveryProgramWaitsForADaemonAndShowsOnlyWhatIsDueAndFresh) {
    const NotificationQueue queue(home / "reminders");
    ASSERT_FALSE(queue.add({{.title = "Stale"}, realNow() - 31min}));
    ASSERT_FALSE(queue.add({{.title = "Due", .body = "Caf\xC3\xA9"}, realNow() - 1min}));
    ASSERT_FALSE(queue.add({{.title = "Later"}, realNow() + 1h}));
    EXPECT_EQ(runDeliveryProgram(queue, "DBUS_SESSION_BUS_ADDRESS=unix:path=/dev/null").status, 1);

    NotificationDaemon daemon;
    EXPECT_EQ(runDeliveryProgram(queue).status, 0);
    EXPECT_EQ(runDeliveryProgram(queue).status, 0);
    EXPECT_THAT(daemon.takeShown(), ElementsAre("Due|Caf\xC3\xA9"));
    EXPECT_EQ(queue.pending().size(), 1);
}

TEST_F(DesktopNotificationsTest, AQueueFolderLinkedElsewhereIsFollowed) {
    const test::TempFolder outside;
    test::putFile(outside / "kept", "mine");
    fs::create_directory_symlink(outside.path(), run.documents() / "reminders");
    auto service = open();
    service->schedule({.id = 1, .title = "Cancelled", .delay = 1h});
    service->cancelAll();
    service->schedule({.id = 76, .title = "Tonight", .delay = 1h});
    service.reset();
    EXPECT_EQ(NotificationQueue(outside.path()).pending().size(), 1);
    EXPECT_EQ(readFile(outside / "kept"), "mine");
}

TEST_F(DesktopNotificationsTest, DamagedEntriesAreLeftOut) {
    const NotificationQueue queue(home.path());
    test::putFile(home / "pending.json", R"([7, {"id": 1}, {"id": 2, "title": "", "body": "", "due": 1e30},
        {"id": 3, "title": "", "body": "", "due": 18446744073709551615}, {"id": 4, "title": "", "body": "", "due": 5}])");
    ASSERT_EQ(queue.pending().size(), 1);
    EXPECT_EQ(queue.pending()[0].notification.id, 4);
}

TEST_F(DesktopNotificationsTest, AManagerGetsOneTimerWithoutTheTextsAlsoWhenTheAppEndsAtOnce) {
    setManagerRunning(true);
    auto service = open();
    service->schedule({.id = 76, .title = "Secret", .body = "Secret", .delay = 90s});
    service->schedule({.id = 77, .title = "Secret", .body = "Secret", .delay = 48h});
    service.reset();

    const auto units = listFolder(setup.unitFolder);
    ASSERT_EQ(units.size(), 2);
    const std::string timer = readFile(units[1]).value();
    const std::string name = units[1].filename();
    EXPECT_THAT(timer, HasSubstr("OnCalendar=2026-12-01 12:01:30 UTC\nOnCalendar=2026-12-03 12:00:00 UTC\n"));
    EXPECT_THAT(timer + readFile(units[0]).value() + managerCalls(), Not(HasSubstr("Secret")));
    EXPECT_THAT(managerCalls(), testing::EndsWith("reload\n--user enable " + name + "\n--user restart " + name + "\n"));

    service = open();
    service->cancelAll();
    run.frames(2);
    EXPECT_THAT(managerCalls(), HasSubstr("--user disable --now " + name));
    EXPECT_THAT(listFolder(setup.unitFolder), IsEmpty());
}

TEST_F(DesktopNotificationsTest, SystemdAcceptsTheUnitsAndAnOddFolderNameStaysOneArgument) {
    setManagerRunning(true);
    const NotificationQueue queue(home / "it's 100%h \"$HOME\" \\\nExecStart=/bin/caf\xC3\xA9");
    ASSERT_FALSE(queue.add({{}, realNow() + 1h}));
    ASSERT_EQ(SystemdTimer(setup, queue).update(), SystemdTimer::Outcome::done);

    const std::string verify =
        fmt::format("cd '{}'; XDG_RUNTIME_DIR=$PWD systemd-analyze --user verify units/*", home.path().string());
    const auto result = shell(verify);
    EXPECT_EQ(result.status, 0);
    EXPECT_THAT(result.output, Not(HasSubstr("quagmarsh")));
    // In its debug dump systemd quotes each argument as a shell would need it.
    EXPECT_THAT(shell("export SYSTEMD_LOG_LEVEL=debug; " + verify).output,
                HasSubstr(R"(/it's 100%h \"\$HOME\" \\\nExecStart=/bin/caf)"));
}

}  // namespace
}  // namespace platform
