/*
 * Runs a script of commands, one a line, against a driver on a scripted device. `main` reads the
 * options, `run` opens the script or falls back on standard input, and `follow` feeds the lines to
 * the driver. The device's lines go to standard output. An unmet expectation ends the program with
 * 1, while a malformed command becomes an exception that names its line.
 */
#include <fmt/core.h>

#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>

#include "app/DeviceOptions.h"
#include "app/QuagmarshApp.h"
#include "drive/Driver.h"
#include "platform/desktop/CommandLine.h"
#include "platform/media/SoundFeed.h"

namespace {

struct Options : qm::DeviceOptions {
    std::string now;
    std::uint64_t seed = 1;
    bool draw = false;
    std::filesystem::path script;
};

drive::Driver::Setup setupFor(const Options& options) {
    drive::Driver::Setup setup{.launch = qm::quagmarsh::launch, .draw = options.draw};
    setup.device.facts.screen = options.size;
    setup.device.seed = options.seed;
    setup.device.listen = options.listen;
    // Left empty, the device keeps the start time of its own setup.
    if (!options.now.empty()) {
        setup.device.start = drive::parseLocalTime(options.now);
    }
    if (!options.listen.empty()) {
        // Refuses an unreadable file now, instead of letting it pass for a refused microphone.
        const platform::SoundFeed check(options.listen);
    }
    setup.environment = options.environment();
    return setup;
}

int follow(std::istream& script, drive::Driver& driver) {
    int number = 0;
    try {
        // The flush stands in the loop's last clause, so whoever reads the output through a pipe
        // sees the result of one command before sending the next.
        for (std::string line; std::getline(script, line); std::cout.flush()) {
            // Counted before the command runs, so messages give the failing line, starting from 1.
            // A failure in `exit` is reported with the last line's number.
            ++number;
            driver.execute(line);
        }
        driver.exit();
        return 0;
    } catch (const drive::Unmet& unmet) {
        // The exception has skipped the loop's flush; without this one the complaint could appear
        // before the output that led to it.
        std::cout.flush();
        fmt::print(stderr, "quagmarsh-drive: line {}: {}\n", number, unmet.what());
        return 1;
    } catch (const std::invalid_argument& error) {
        throw std::runtime_error(fmt::format("line {}: {}", number, error.what()));
    }
}

int run(const Options& options) {
    std::ifstream file;
    if (!options.script.empty()) {
        file.open(options.script);
        // On some platforms a folder opens like a file and then yields no lines, which would pass
        // for an empty script.
        if (!file || std::filesystem::is_directory(options.script)) {
            throw std::runtime_error("cannot read the script " + options.script.string());
        }
    }
    drive::Driver driver(setupFor(options), [](std::string_view line) { std::cout << line << '\n'; });
    return follow(file.is_open() ? file : std::cin, driver);
}

constexpr const char* COMMANDS = R"(Commands, one a line (TARGET is "X Y" or a picture's name):
  wait SECONDS | until SECONDS TEXT
  tap TARGET | hold TARGET SECONDS | drag TARGET DX DY | monkey SECONDS
  hear ID SECONDS | silence | status CODE LEVEL
  network up|down|mobile | disk BYTES | deactivate | activate | resize W H
  shot FILE | dump | stats)";

}  // namespace

int main(int argc, char** argv) {
    CLI::App command("Runs Quagmarsh on a scripted device, with no window and on a clock of its own.",
                     "quagmarsh-drive");
    Options options;
    options.addTo(command);
    command.add_option("--now", options.now, "The local time at start")->type_name("\"YYYY-MM-DD HH:MM:SS\"");
    // The check returns the complaint, and an empty string accepts. It looks at the text, since
    // the number itself is unsigned and cannot show a minus sign.
    command.add_option("--seed", options.seed, "The seed of all that is random (1)")
        ->type_name("N")
        ->check([](const std::string& text) { return text.starts_with('-') ? text + " is below 0" : ""; });
    command.add_flag("--draw", options.draw, "Draw as the window would; otherwise only \"shot\" draws");
    // A second script is an error, not a replacement for the first.
    command.add_option("script", options.script, "The commands (standard input)")
        ->type_name("FILE")
        ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    command.footer(COMMANDS);
    return platform::runProgram(command, argc, argv, [&] { return run(options); });
}
