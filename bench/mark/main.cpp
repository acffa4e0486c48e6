// Marks a long stereo programme with quagmarsh-mark, and prints the memory and time that it took, and the time that
// the detector reads near the end.

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>

#include "sim/Signals.h"
#include "support/BuiltFolders.h"
#include "support/Process.h"
#include "support/RunCommand.h"

namespace {

using namespace sim;

/// The programme is made of these many different minutes of music, in turn.
constexpr int DIFFERENT_MINUTES = 5;
/// Where the detector listens, before the end.
constexpr double HEARD_BEFORE_END_SECONDS = 90;
// The excerpt starts 90 s before the programme's end, so it stops 30 s short of it.
constexpr double HEARD_SECONDS = 60;
constexpr double MEGABYTE = 1e6;

struct Options {
    double hours = 4;
    int episode = 56;
    unsigned seed = 2;
};

/// A stereo programme at INPUT_RATE, in 16 bits, that sox puts in a WAV file: minutes of music in turn, the right
/// channel an echo of the left with the next minute under it.
void writeProgramme(const std::filesystem::path& file, double hours, Dice& dice) {
    // Only these minutes stay in memory as a whole; the programme goes to sox a minute at a time,
    // however many hours it lasts.
    std::vector<Sound> minutes;
    for (int i = 0; i < DIFFERENT_MINUTES; ++i) {
        minutes.push_back(music(60, dice));
    }
    const std::string command = fmt::format("sox -t raw -r {} -e signed -b 16 -c 2 - '{}'", INPUT_RATE, file.string());
    std::unique_ptr<FILE, int (*)(FILE*)> sox(popen(command.c_str(), "w"), pclose);
    const auto length = static_cast<std::uint64_t>(hours * 3600 * INPUT_RATE);
    const std::size_t echo = samplesIn(0.013);
    std::vector<std::int16_t> samples;
    // `at` counts samples per channel, and each pass writes up to one minute of both. If popen
    // failed, the loop is skipped and the check after it throws.
    for (std::uint64_t at = 0; sox && at < length; at += minutes[0].size()) {
        const std::size_t minute = at / minutes[0].size();
        // Counted from 0, minute 7 has music 2 on the left and music 3 under its echo on the
        // right; minute 4 has music 0 under it.
        const Sound& left = minutes[minute % DIFFERENT_MINUTES];
        const Sound& under = minutes[(minute + 1) % DIFFERENT_MINUTES];
        samples.clear();
        for (std::size_t i = 0; i < left.size() && at + i < length; ++i) {
            // The first 13 ms have no earlier sample to echo, so they take the current one.
            const float right = 0.6f * left[i >= echo ? i - echo : i] + 0.3f * under[i];
            // Left goes before right, as sox expects of interleaved channels. The clamp comes
            // before the cast, since converting a float beyond the integer's range is undefined.
            for (const float sample : {left[i], right}) {
                samples.push_back(static_cast<std::int16_t>(std::clamp(sample, -1.0f, 1.0f) * 32767));
            }
        }
        if (std::fwrite(samples.data(), sizeof(std::int16_t), samples.size(), sox.get()) != samples.size()) {
            break;
        }
    }
    // release() leaves the closing to this pclose alone, as a pipe must not be closed twice.
    // pclose also waits for sox to exit, so the WAV file is finished before its size is read.
    if (!sox || pclose(sox.release()) != 0) {
        throw std::runtime_error("sox cannot write " + file.string());
    }
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void measure(const Options& options) {
    test::TempFolder folder;
    const auto programme = folder / "programme.wav";
    const auto marked = folder / "marked.wav";
    const auto excerpt = folder / "excerpt.wav";
    Dice dice(options.seed);
    auto start = std::chrono::steady_clock::now();
    writeProgramme(programme, options.hours, dice);
    fmt::print("a programme of {:.1f} hours, stereo at {} Hz, {:.0f} MB, made in {:.0f} s\n", options.hours, INPUT_RATE,
               static_cast<double>(std::filesystem::file_size(programme)) / MEGABYTE, secondsSince(start));

    start = std::chrono::steady_clock::now();
    test::Process marking({test::builtProgram("quagmarsh-mark"), "embed", "--episode", std::to_string(options.episode),
                           programme, marked});
    if (marking.wait() != 0) {
        throw std::runtime_error("quagmarsh-mark embed failed: " + marking.errors());
    }
    // Marking 4 hours in 60 s gives 14400 / 60 = 240 times.
    fmt::print("marked in {:.0f} s, {:.1f} times as fast as it plays, holding at most {:.0f} MB\n", secondsSince(start),
               options.hours * 3600 / secondsSince(start), marking.peakBytes() / MEGABYTE);
    std::filesystem::remove(programme);

    // For 4 hours this is 14400 - 90 = 14310 s. The shortest length that main accepts, 0.05 hours
    // or 180 s, still leaves it at 90.
    const double from = options.hours * 3600 - HEARD_BEFORE_END_SECONDS;
    if (test::runCommand(
            {"sox", marked, excerpt, "trim", fmt::format("{:.3f}", from), fmt::format("{}", HEARD_SECONDS)})
            .status != 0) {
        throw std::runtime_error("sox cannot cut the excerpt");
    }
    std::istringstream heard(test::runCommand({test::builtProgram("quagmarsh-mark"), "detect", excerpt}).output);
    std::optional<double> first;
    double worstError = 0;
    std::string line;
    while (std::getline(heard, line)) {
        double position = 0;
        std::string code;
        double time = 0;
        // A line counts if it starts with a position, the word videoTime and a time; others are
        // passed over. Positions run from the excerpt's start, so with `from` at 14310, a time of
        // 14322.502 at position 12.5 is compared with 14322.5 and is 2 ms off.
        if (std::istringstream(line) >> position >> code >> time && code == "videoTime") {
            first = first.value_or(position);
            worstError = std::max(worstError, std::abs(time - (from + position)));
        }
    }
    // Hearing nothing is a result to report rather than a failure, so the program still exits with
    // 0.
    if (!first) {
        fmt::print("heard from {:.0f} s on, for {:.0f} s: no reading\n", from, HEARD_SECONDS);
        return;
    }
    fmt::print("heard from {:.0f} s on, for {:.0f} s: the first reading after {:.1f} s, every one within {:.2f} ms\n",
               from, HEARD_SECONDS, *first, 1000 * worstError);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App app("Measures marking a long programme");
    app.add_option("--hours", options.hours, "The programme's length")
        ->capture_default_str()
        ->check(CLI::Range(0.05, 6.0));
    app.add_option("--episode", options.episode, "The episode to mark")->capture_default_str();
    app.add_option("--seed", options.seed, "Draws other music")->capture_default_str();
    // For --help or a bad option this macro returns from main itself, before anything is measured.
    CLI11_PARSE(app, argc, argv);
    try {
        measure(options);
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 2;
    }
}
