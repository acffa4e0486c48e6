/*
 * Runs an app from a script, one line at a time. The line is split into words, the first word
 * picks a method from a table, and that method takes its own arguments from what is left. Commands
 * that let time pass all go through runFrame, which steps the device, gathers costs and looks for
 * overflowing texts. Lines from the device are stamped, sent to the output and also kept, so that
 * a later until can search them. The app itself starts with the first command that needs it.
 */
#include "drive/Driver.h"

#include <fmt/core.h>

#include <charconv>
#include <ctime>
#include <fstream>

#include "drive/OnShow.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Text.h"
#include "platform/scene/Png.h"
#include "platform/scene/Stage.h"

namespace drive {

using namespace platform;

namespace {

constexpr Seconds TAP_TIME = 3 * FRAME_TIME;
constexpr Seconds DRAG_TIME = 0.25s;

// Accepts a word only if all of it is a finite number: "12px" is refused for what follows the
// digits, and "inf" and "nan", which from_chars can read, are refused by isfinite.
std::optional<double> asNumber(std::string_view word) {
    double value = 0;
    const auto [end, error] = std::from_chars(word.begin(), word.end(), value);
    return error == std::errc() && end == word.end() && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

std::string boundsText(const Rect& bounds) {
    // Adding 0 turns a negative zero into a plain one.
    const auto tidy = [](double value) { return std::round(value * 10) / 10 + 0.0; };
    return fmt::format("{} {} {} {}", tidy(bounds.x), tidy(bounds.y), tidy(bounds.width), tidy(bounds.height));
}

}  // namespace

/// The words of a command, taken one by one.
class Driver::Arguments {
public:
    // Only views are kept, so the line must outlive this object and every word taken from it.
    explicit Arguments(std::string_view line) : _rest(trimmed(line)) {}

    // Relies on _rest having no leading blanks, which the constructor and word keep up. Empty
    // means that nothing is left.
    std::string_view peek() const { return _rest.substr(0, _rest.find_first_of(" \t")); }

    std::string_view word() {
        const std::string_view next = peek();
        if (next.empty()) {
            throw std::invalid_argument("an argument is missing");
        }
        _rest = trimmed(_rest.substr(next.size()));
        return next;
    }

    double number(double min = -1e9, double max = 1e9) {
        const std::string_view text = word();
        const auto value = asNumber(text);
        if (!value || *value < min || *value > max) {
            throw std::invalid_argument(fmt::format("\"{}\" is not a number from {} to {}", text, min, max));
        }
        return *value;
    }

    int wholeNumber(double min = -1e9, double max = 1e9) {
        // Looked at before number takes the word away, so that the message can quote it.
        const std::string_view text = peek();
        const double value = number(min, max);
        if (value != std::floor(value)) {
            throw std::invalid_argument(fmt::format("\"{}\" is not a whole number", text));
        }
        return static_cast<int>(value);
    }

    Seconds seconds() { return Seconds(number(0)); }

    /// All that is left, which may be nothing.
    std::string rest() { return std::string(std::exchange(_rest, {})); }

    // Like rest, but at least one word is required: with nothing left, word throws. Blanks inside
    // the text are kept.
    std::string text() { return _rest.empty() ? std::string(word()) : rest(); }

    void end() const {
        if (!_rest.empty()) {
            throw std::invalid_argument(fmt::format("\"{}\" is one argument too many", peek()));
        }
    }

private:
    std::string_view _rest;
};

WallTime parseLocalTime(const std::string& text) {
    // A negative tm_isdst lets mktime find out whether summer time applies at that moment.
    std::tm fields{.tm_isdst = -1};
    const char* end = strptime(text.c_str(), "%Y-%m-%d %H:%M:%S", &fields);
    const int day = fields.tm_mday;
    const std::time_t time = end != nullptr && *end == '\0' ? std::mktime(&fields) : -1;
    // mktime carries impossible dates over instead of refusing them: February 30 would become a
    // day in March, and the changed day of the month gives it away.
    if (time == -1 || fields.tm_mday != day) {
        throw std::invalid_argument(fmt::format("\"{}\" is not a time of the form YYYY-MM-DD HH:MM:SS", text));
    }
    return WallTime(std::chrono::seconds(time));
}

Driver::Driver(Setup setup, ScriptedDevice::Output output)
    : _output(std::move(output)),
      _device(setup.device, [this](std::string_view line) { write(line); }),
      _run(_device, std::move(setup.environment)),
      _launch(std::move(setup.launch)),
      _draw(setup.draw),
      _monkey(_device, ~setup.device.seed) {}

void Driver::execute(std::string_view line) {
    struct Command {
        std::string_view name;
        void (Driver::*run)(Arguments&);
    };
    static constexpr Command COMMANDS[] = {
        {"wait", &Driver::wait},         {"until", &Driver::until},   {"tap", &Driver::tap},
        {"hold", &Driver::hold},         {"drag", &Driver::drag},     {"hear", &Driver::hear},
        {"silence", &Driver::silence},   {"status", &Driver::status}, {"network", &Driver::network},
        {"disk", &Driver::disk},         {"resize", &Driver::resize}, {"deactivate", &Driver::deactivate},
        {"activate", &Driver::activate}, {"monkey", &Driver::monkey}, {"shot", &Driver::shot},
        {"dump", &Driver::dump},         {"stats", &Driver::stats},
    };

    Arguments arguments(line);
    // Blank lines and remarks neither launch the app nor report "done".
    if (arguments.peek().empty() || arguments.peek().starts_with('#')) {
        return;
    }
    const std::string_view name = arguments.word();
    const auto* command = std::ranges::find(COMMANDS, name, &Command::name);
    if (command == std::end(COMMANDS)) {
        throw std::invalid_argument(fmt::format("there is no command \"{}\"", name));
    }
    // These two may come before the start, so that the app can be launched into a missing network
    // or a full disk.
    if (name != "network" && name != "disk") {
        launch();
    }
    (this->*command->run)(arguments);
    // Each command takes what it needs first, so a surplus word shows only after the command has
    // run; "done" is then not reported.
    arguments.end();
    _device.observe("done", "");
}

void Driver::exit() {
    constexpr Seconds PATIENCE = 30s;
    launch();
    // The limit is measured on the loop's clock, not in real time.
    const Seconds end = loop().now() + PATIENCE;
    application().requestExit();
    while (!application().hasExited()) {
        if (hasCome(end, loop().now())) {
            throw Unmet("the app does not exit");
        }
        runFrame();
    }
}

void Driver::wait(Arguments& arguments) {
    runFor(arguments.seconds());
}

void Driver::until(Arguments& arguments) {
    const Seconds limit = arguments.seconds();
    const std::string text = arguments.text();
    const Seconds end = loop().now() + limit;
    // The search starts with lines kept from earlier commands, so an event that came before this
    // command still counts. An index is used because new lines are added to the deque while frames
    // run, which would invalidate iterators.
    for (std::size_t seen = 0;; runFrame()) {
        for (; seen < _unmatched.size(); ++seen) {
            if (_unmatched[seen].find(text) != std::string::npos) {
                // Drops the match and all before it, so the next until looks only at later lines.
                // If the second of three lines matches, the third stays. A search that runs out of
                // time drops nothing.
                _unmatched.erase(_unmatched.begin(), _unmatched.begin() + static_cast<std::ptrdiff_t>(seen) + 1);
                return;
            }
        }
        if (hasCome(end, loop().now())) {
            throw Unmet(fmt::format("no line held \"{}\" within {} s", text, limit.count()));
        }
    }
}

void Driver::tap(Arguments& arguments) {
    stroke(target(arguments), {}, TAP_TIME);
}

void Driver::hold(Arguments& arguments) {
    // Taken in a statement of its own, since the order in which function arguments are evaluated
    // is not fixed and the target comes before the time.
    const Point position = target(arguments);
    stroke(position, {}, arguments.seconds());
}

void Driver::drag(Arguments& arguments) {
    const Point from = target(arguments);
    // Braces are evaluated from left to right, so x is read before y.
    stroke(from, {arguments.number(), arguments.number()}, DRAG_TIME);
}

void Driver::hear(Arguments& arguments) {
    const int episode = arguments.wholeNumber();
    _device.hear(episode, Seconds(arguments.number()));
}

void Driver::silence(Arguments& /*arguments*/) {
    _device.silence();
}

void Driver::status(Arguments& arguments) {
    const std::string code(arguments.word());
    _device.status(code, arguments.rest());
    runFrame();
}

void Driver::network(Arguments& arguments) {
    const std::string_view state = arguments.word();
    if (state != "up" && state != "down" && state != "mobile") {
        throw std::invalid_argument("the network is up, down or mobile");
    }
    const Network reachable = state == "mobile" ? Network::mobile : Network::up;
    _device.setNetwork(state == "down" ? Network::down : reachable);
}

void Driver::disk(Arguments& arguments) {
    // The upper bound keeps the value below 2 to the power of 64, about 1.8e19, where the
    // conversion would no longer be defined.
    _device.setFreeSpace(static_cast<std::uint64_t>(arguments.number(0, 1e19)));
}

void Driver::deactivate(Arguments& /*arguments*/) {
    _device.send(input::Signal::deactivate);
    runFrame();
}

void Driver::activate(Arguments& /*arguments*/) {
    _device.send(input::Signal::activate);
    runFrame();
}

void Driver::resize(Arguments& arguments) {
    const auto side = [&] { return arguments.wholeNumber(1, 8192); };
    _device.send(input::Resize{{side(), side()}});
    runFrame();
}

void Driver::monkey(Arguments& arguments) {
    const Seconds start = loop().now();
    const Seconds end = start + arguments.seconds();
    int touches = 0;
    while (!hasCome(end, loop().now())) {
        _monkey.meddle();
        const auto [from, way, time] = _monkey.nextStroke();
        stroke(from, way, time);
        // Each touch is timed from the start rather than from the last one, so that strokes of
        // different lengths add no drift. After a stroke longer than the interval the time is
        // negative and the next touch follows at once.
        runFor(start + ++touches * Monkey::TOUCH_INTERVAL - loop().now());
    }
    _device.observe("touches", std::to_string(touches));
    // What follows the monkey finds a device that can be used.
    _device.send(input::Signal::activate);
    _device.setNetwork(Network::up);
    runFrame();
}

void Driver::shot(Arguments& arguments) {
    const std::string file = arguments.text();
    const std::string png = encodePng(_screen.capture());
    // The flush is part of the condition, so that a write that fails only when the buffer is
    // emptied is noticed too.
    if (std::ofstream stream(file, std::ios::binary); !(stream << png << std::flush)) {
        throw std::invalid_argument("cannot write " + file);
    }
}

void Driver::dump(Arguments& /*arguments*/) {
    for (const Shown& shown : everythingOnShow()) {
        if (shown.text != nullptr) {
            _device.observe("text", boundsText(shown.bounds) + " " + shown.text->text());
        } else {
            _device.observe("picture", fmt::format("{} {}", shown.object->pictureName(), boundsText(shown.bounds)));
        }
    }
}

void Driver::stats(Arguments& /*arguments*/) {
    // Starts a new count, so each report covers the frames since the one before.
    _device.observe("stats", std::exchange(_stats, {}).report());
}

void Driver::launch() {
    // Emptied before the call, so the app is started once at most, even if the start throws.
    if (const auto start = std::exchange(_launch, nullptr)) {
        start();
    }
}

void Driver::runFrame() {
    // CPU time of this thread, so that waiting and other processes don't count as the app's work.
    const Seconds before = FrameStats::threadTime();
    _device.runFrame();
    _stats.addFrame(FrameStats::threadTime() - before);
    if (!takeScreenChanged()) {
        return;
    }
    // Drawing comes first, so that it pays for laying out new texts as it does in the window.
    if (_draw) {
        draw();
    }
    reportOverflows();
}

void Driver::runFor(Seconds time) {
    // Runs whole frames until the end has come, and none for a time of zero or less.
    for (const Seconds end = loop().now() + time; !hasCome(end, loop().now());) {
        runFrame();
    }
}

void Driver::draw() {
    // Unlike the frame's logic, drawing is measured in elapsed time.
    const auto before = std::chrono::steady_clock::now();
    const int drawCalls = _screen.draw();
    _stats.addDraw(std::chrono::steady_clock::now() - before, drawCalls);
}

void Driver::reportOverflows() {
    std::set<std::string> now;
    for (const Shown& shown : everythingOnShow()) {
        // A text is reported when it starts to overflow, once even if it is shown twice. It is
        // reported again only after a check in which it didn't overflow.
        if (shown.text != nullptr && shown.text->overflows() && now.insert(shown.text->text()).second &&
            !_overflowing.contains(shown.text->text())) {
            _device.observe("overflow", shown.text->text());
        }
    }
    _overflowing = std::move(now);
}

void Driver::write(std::string_view line) {
    _output(_unmatched.emplace_back(fmt::format("{:.3f} {}", _device.uptime().count(), line)));
}

Point Driver::target(Arguments& arguments) {
    // A word that reads as a number is taken as x, with y to follow, so a picture with such a name
    // can't be found by it.
    if (asNumber(arguments.peek())) {
        return {arguments.number(), arguments.number()};
    }
    const std::string_view name = arguments.word();
    const std::vector<Shown> shown = everythingOnShow();
    // Searched from the back, so the last of several pictures with the same name is chosen.
    const auto found = std::find_if(shown.rbegin(), shown.rend(),
                                    [&](const Shown& each) { return each.object->pictureName() == name; });
    if (found == shown.rend()) {
        throw Unmet(fmt::format("no picture \"{}\" is on show", name));
    }
    return found->inView.center();
}

void Driver::touch(TouchPhase phase, Point position) {
    // Positions are in stage coordinates and are converted at each touch, so they stay right after
    // a resize.
    _device.send(input::Touch{phase, Stage::inst().toScreen().apply(position)});
    runFrame();
}

void Driver::stroke(Point from, Point way, Seconds time) {
    touch(TouchPhase::began, from);
    if (way == Point()) {
        runFor(time);
    } else {
        // Each move runs one frame, so the number of steps sets the duration. At least one step
        // keeps the division valid. A way of 100 in 4 steps goes to 25, 50, 75 and 100.
        const int steps = std::max(static_cast<int>(std::lround(time / FRAME_TIME)), 1);
        for (int step = 1; step <= steps; ++step) {
            touch(TouchPhase::moved, {from.x + way.x * step / steps, from.y + way.y * step / steps});
        }
    }
    touch(TouchPhase::ended, {from.x + way.x, from.y + way.y});
}

}  // namespace drive
