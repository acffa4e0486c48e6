#pragma once

#include <deque>
#include <set>

#include "drive/FrameStats.h"
#include "drive/Monkey.h"
#include "drive/Screen.h"
#include "drive/ScriptedDevice.h"
#include "platform/runtime/Run.h"

namespace drive {

/// A command was well formed, but what it waited or looked for did not come.
struct Unmet : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The moment that "YYYY-MM-DD HH:MM:SS" names in local time. Throws `std::invalid_argument` for anything else.
platform::WallTime parseLocalTime(const std::string& text);

/// Runs an app on a scripted device, one command at a time.
class Driver {
public:
    struct Setup {
        ScriptedDevice::Setup device;
        platform::Environment environment;
        /// Starts the app. It is put off until a command needs it, so that a script can first set the scene.
        std::function<void()> launch;
        /// Draws as the window would; otherwise only `shot` draws.
        bool draw = false;
    };

    /// `output` receives each line, with the clock in front.
    Driver(Setup setup, ScriptedDevice::Output output);

    /// Carries out one line of a script. Throws `Unmet`, or `std::invalid_argument` for a malformed command.
    void execute(std::string_view line);

    /// Asks the app to exit, and runs until it has.
    void exit();

    ScriptedDevice& device() { return _device; }
    Screen& screen() { return _screen; }

private:
    class Arguments;

    void wait(Arguments& arguments);
    void until(Arguments& arguments);
    void tap(Arguments& arguments);
    void hold(Arguments& arguments);
    void drag(Arguments& arguments);
    void hear(Arguments& arguments);
    void silence(Arguments& arguments);
    void status(Arguments& arguments);
    void network(Arguments& arguments);
    void disk(Arguments& arguments);
    void deactivate(Arguments& arguments);
    void activate(Arguments& arguments);
    void resize(Arguments& arguments);
    void monkey(Arguments& arguments);
    void shot(Arguments& arguments);
    void dump(Arguments& arguments);
    void stats(Arguments& arguments);

    void launch();
    void runFrame();
    void runFor(platform::Seconds time);
    void draw();
    void reportOverflows();
    void write(std::string_view line);

    platform::Point target(Arguments& arguments);
    void touch(platform::TouchPhase phase, platform::Point position);
    void stroke(platform::Point from, platform::Point way, platform::Seconds time);

    ScriptedDevice::Output _output;
    /// The lines after the one that the last `until` matched.
    std::deque<std::string> _unmatched;
    ScriptedDevice _device;
    Screen _screen;
    platform::Run _run;
    std::function<void()> _launch;
    bool _draw;
    FrameStats _stats;
    std::set<std::string> _overflowing;
    Monkey _monkey;
};

}  // namespace drive
