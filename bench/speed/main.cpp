// Prints the app's speed and memory figures, each against its floor measured in the same run.

#include <fmt/core.h>
#include <unistd.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/net/Pack.h"
#include "platform/runtime/Files.h"
#include "support/BuiltFolders.h"
#include "support/Process.h"
#include "support/RunCommand.h"

namespace {

using namespace test;
using nlohmann::json;
using Words = std::vector<std::string>;

// An odd number, so median() picks a true middle: index 9 / 2 = 4, the fifth of nine sorted times.
constexpr int REPEATS = 9;
// The time that one frame may take. Dividing the worst logic time by it gives a share of a frame,
// so a limit of 1 means the whole frame.
constexpr double FRAME_MS = 1000.0 / platform::FRAMES_PER_SECOND;
constexpr double MEGABYTE = 1e6;

constexpr const char* TO_HOME = "until 60 SHOW POPUP\nwait 1\ndrag alert_close_cord 0 120\nwait 3\n";

constexpr const char* THROUGH_THE_MENUS = R"(tap home_btn_how_to_play
wait 3
tap ui_btn_info
wait 2
tap ui_btn_home
wait 4
tap home_btn_tv_play_along
wait 3
tap 400 60
wait 2
tap ui_btn_home
wait 4
tap home_btn_my_prizes
wait 3
monkey 20
)";

// Uses the steady clock, so a change of the system time cannot distort the figure. What `work`
// returns is dropped, and an exception from it passes through without a time.
template <class Work>
double millisecondsFor(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Sorts its own copy, so the caller's order stays. It needs at least one value; for an even count
// it takes the upper of the middle two, index 2 of four.
double median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

// The limit itself still counts as within, which is what lets a limit of 0 work. OVER is only
// printed and does not change the exit code. The flush shows each figure as soon as it is known,
// even when the output is piped.
void row(std::string_view measure, double value, double limit, std::string_view detail) {
    fmt::print("{:<58}{:>7.2f}  {:<6} {:>5}  {}\n", measure, value, value <= limit ? "within" : "OVER", limit, detail);
    std::fflush(stdout);
}

// The floor must not be 0. For example, 30 ms against a floor of 20 ms prints 1.50 with the detail
// "30 / 20 ms", which is within a limit of 1.5.
void ratioRow(std::string_view measure, double ours, double floor, std::string_view unit, double limit) {
    row(measure, ours / floor, limit, fmt::format("{:.4g} / {:.4g} {}", ours, floor, unit));
}

Words floorCommand() {
    return {builtProgram("quagmarsh-floor")};
}

// The records stand in the order they were printed, so callers pick them by position. The peak
// belongs to the whole run, not to one record.
struct Driven {
    std::vector<json> stats;
    double peakBytes;
};

// Each call runs the program once, with a documents folder inside a temporary folder of its own,
// so no run sees another's files. A failed run throws with the program's error text.
Driven drive(const std::string& script) {
    const TempFolder folder;
    putFile(folder / "script", script);
    Process driver({builtProgram("quagmarsh-drive"), "--draw", "--documents", folder / "documents", folder / "script"});
    if (driver.wait() != 0) {
        throw std::runtime_error(driver.errors());
    }
    Driven result{{}, driver.peakBytes()};
    std::istringstream lines(driver.output());
    for (std::string line; std::getline(lines, line);) {
        if (line.find(" @stats ") != std::string::npos) {
            // Whatever precedes the first brace on the line is cut off, leaving the JSON to parse.
            result.stats.push_back(json::parse(line.substr(line.find('{'))));
        }
    }
    return result;
}

/// A whole episode from the home menu and back, by a viewer who keeps touching the middle of the answers.
std::string episode(int id) {
    std::string script = fmt::format("hear {} 140\n", id);
    // The waits alone add up to 140 × 3.9 = 546.
    for (int touch = 0; touch < 140; ++touch) {
        script += "wait 3.9\ntap 430 600\n";
    }
    return script +
           "until 200 [object PopupNotificationNextTime] INITALISED\nwait 1\ndrag alert_close_cord 0 120\n"
           "wait 3\ntap ui_btn_home\nuntil 5 SHOW NEW SCREEN: home\nwait 5\n";
}

void measureFrames() {
    // `env` sets the variable for the floor program alone; the other runs keep this process's
    // environment.
    Words offscreen{"env", "SDL_VIDEODRIVER=offscreen", floorCommand().front()};
    Process floor(offscreen);
    floor.awaitLine("FIRST PICTURE");
    const double floorMs = std::stod(floor.awaitLine("").value());
    floor.wait();

    // The first question drops in, is answered three times over, and counts down.
    const json question =
        drive(fmt::format("{}hear 56 140\nuntil 90 SET STATE: multiplechoicemc\nstats\n{}stats\n", TO_HOME,
                          "wait 2\ntap 512 500\nwait 2\ntap 512 580\nwait 2\ntap 512 670\nwait 4\n"))
            .stats.at(1);
    // Record 0 is taken at home, 1 after the episode and 2 after ten idle seconds. Adding or
    // moving a `stats` shifts the positions read below.
    const Driven whole = drive(fmt::format("{}stats\n{}stats\nwait 10\nstats\n", TO_HOME, episode(56)));
    const json menus = drive(fmt::format("{}{}stats\n", TO_HOME, THROUGH_THE_MENUS)).stats.at(0);
    const json& played = whole.stats.at(1);
    // The worse of the two runs counts: 31 in the episode and 36 in the menus give 36.
    const auto highest = [&](const char* key) { return std::max(played[key].get<double>(), menus[key].get<double>()); };

    row("draw calls in the busiest frame", highest("drawCallsMax"), 40,
        fmt::format("episode {}, menus {}", played["drawCallsMax"].dump(), menus["drawCallsMax"].dump()));
    ratioRow("logic time, 99th percentile / median draw time", played["logicMsP99"], played["drawMsP50"], "ms", 0.15);
    ratioRow("logic time, worst frame / one frame", highest("logicMsMax"), FRAME_MS, "ms", 1);
    ratioRow("median draw time in a question / floor's six layers", question["drawMsP50"], floorMs, "ms", 1.25);
    row("frames drawn while nothing moves", whole.stats.at(2)["framesDrawn"], 0, "of 600");
    ratioRow("peak memory over an episode / floor's", whole.peakBytes / MEGABYTE, floor.peakBytes() / MEGABYTE, "MB",
             2);
}

// Floor and app take turns within each repeat, so a slow spell of the machine falls on both. The
// documents folder is shared, so later starts of the app find what earlier ones left there.
void measureStart() {
    const VirtualDisplay display;
    const TempFolder folder;
    const auto timeToFirstPicture = [&](const Words& command) {
        // Declared outside the timed work, so ending the process is not part of the measured time.
        // If the line never comes, `value()` throws.
        std::optional<Process> process;
        return millisecondsFor([&] { process.emplace(display.on(command)).awaitLine("FIRST PICTURE").value(); });
    };
    std::vector<double> ours;
    std::vector<double> floor;
    for (int repeat = 0; repeat < REPEATS; ++repeat) {
        floor.push_back(timeToFirstPicture(floorCommand()));
        ours.push_back(timeToFirstPicture({builtProgram("quagmarsh"), "--trace", "--documents", folder.path()}));
    }
    ratioRow("start to first picture / floor's", median(ours), median(floor), "ms", 1.5);
}

// One run plays five pairs of episodes and takes a record after each pair, so the first record
// follows two episodes and the last follows ten. Growth between them is what the rows show.
void measureTenEpisodes() {
    std::string script = TO_HOME;
    for (int pair = 0; pair < 5; ++pair) {
        script += episode(56) + episode(76) + "stats\n";
    }
    const std::vector<json> stats = drive(script).stats;
    const json& two = stats.front();
    const json& ten = stats.back();
    ratioRow("objects after ten episodes / after two", ten["objects"], two["objects"], "", 1);
    // Texture bytes may not grow at all, while memory may grow by 5%: 200 MB after two episodes
    // allows 210 MB after ten.
    for (const auto& [name, key, limit] : {std::tuple{"textures", "textureBytes", 1.0}, {"memory", "rssBytes", 1.05}}) {
        ratioRow(fmt::format("{} after ten episodes / after two", name), ten[key].get<double>() / MEGABYTE,
                 two[key].get<double>() / MEGABYTE, "MB", limit);
    }
}

void measureUnpacking() {
    const auto pack = builtPublishFolder() / "global.zip";
    std::vector<double> ours;
    std::vector<double> floor;
    // Each repeat unpacks into a new folder. The untimed sync first writes out what is pending, so
    // the floor does not pay for it; the sync inside the timed work does count.
    for (int repeat = 0; repeat < REPEATS; ++repeat) {
        const TempFolder folder;
        ::sync();
        floor.push_back(millisecondsFor([&] {
            runCommand({"unzip", "-q", pack, "-d", folder / "floor"});
            ::sync();
        }));
        ours.push_back(millisecondsFor([&] { platform::unpack({pack}, folder / "ours", {.freeBytes = UINT64_MAX}); }));
    }
    ratioRow("unpacking the global pack / unzip and sync", median(ours), median(floor), "ms", 2);
}

}  // namespace

// Without arguments every group runs. Otherwise the named ones run in the table's order, so "ten
// frames" still measures frames first. Any exception ends the run with exit code 2.
int main(int argc, char** argv) try {
    const std::pair<std::string_view, void (*)()> groups[] = {{"frames", measureFrames},
                                                              {"start", measureStart},
                                                              {"unpacking", measureUnpacking},
                                                              {"ten", measureTenEpisodes}};
    const Words chosen(argv + 1, argv + argc);
    for (const auto& [name, measure] : groups) {
        if (chosen.empty() || std::ranges::find(chosen, name) != chosen.end()) {
            measure();
        }
    }
    return 0;
} catch (const std::exception& error) {
    fmt::print(stderr, "speed-bench: {}\n", error.what());
    return 2;
}
