#include "AudibilityReport.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <future>

#include "platform/detector/signal/Mark.h"
#include "support/sound/MaskingModel.h"

namespace sim {

namespace {

Sound minus(const Sound& a, const Sound& b) {
    Sound difference(a.size());
    std::ranges::transform(a, b, difference.begin(), std::minus());
    return difference;
}

/// How the frames over divide by where their worst band lies: under 2 kHz, up to 5.3 kHz (the mark's band), above.
std::string whereOver(const Audibility& result) {
    if (result.overShare == 0) {
        return "-";
    }
    constexpr double HZ_PER_LINE = static_cast<double>(RATE) / masking::SIZE;
    std::array<double, 3> shares{};
    for (std::size_t b = 0; b < result.worstBandShare.size(); ++b) {
        const double hertz = masking::heardBands()[b].first * HZ_PER_LINE;
        shares[hertz < 1950 ? 0 : hertz < 5250 ? 1 : 2] += result.worstBandShare[b] / result.overShare;
    }
    return fmt::format("{:3.0f} {:3.0f} {:3.0f}", 100 * shares[0], 100 * shares[1], 100 * shares[2]);
}

std::string cells(const Audibility& result) {
    return fmt::format("{:7.1f} {:8.1f} {:9.1f}", 100 * result.overShare, result.p99, result.powerMean);
}

/// White noise `db` under the host's power, over the whole band or only the mark's, as the model judges it.
std::string check(const Host& host, double db, bool markBand, Dice dice) {
    const Sound white = markBand
                            ? noiseBetween(platform::mark::LOW_HZ, platform::mark::HIGH_HZ, host.sound.size(), dice)
                            : noise(static_cast<double>(host.sound.size()) / RATE, 1, dice);
    Sound scaled(white.size());
    addAt(scaled, white, power(host.sound), db);
    const Audibility result = audibility(host.sound, scaled);
    return fmt::format(
        "  {:14} {:2.0f} dB under {:6}: over in {:5.1f} % of {} active frames, P99 {:+5.1f} dB, "
        "power mean {:+5.1f} dB; over by band, %: {}\n",
        markBand ? "0.5-5.5 kHz" : "white noise", -db, host.name, 100 * result.overShare, result.activeFrames,
        result.p99, result.powerMean, whereOver(result));
}

std::string row(const Host& host, int episode, double strength) {
    const Sound mark = markOf(host.sound, episode, strength);
    const Sound coding = minus(throughMp3(host.sound), host.sound);
    const std::array<std::span<const float>, 2> noises = {mark, coding};
    const std::vector<Audibility> results = audibility(host.sound, noises);
    return fmt::format("{:20} {:6} {} {:6}   {} {:6}   {}\n", host.name, results[0].activeFrames, cells(results[0]),
                       results[0].quietFramesOver, cells(results[1]), results[1].quietFramesOver,
                       whereOver(results[0]));
}

}  // namespace

void addAudibilityOptions(CLI::App& app, AudibilityOptions& options) {
    app.add_flag("--audibility", options.only, "Only the audibility of the mark, not the lock");
    app.add_flag("--no-audibility", options.skip, "Only the lock, not the audibility");
    app.add_flag_callback(
        "--development", [&options] { options.set = HostSet::DEVELOPMENT; },
        "Measure audibility on the hosts that the mark is tuned on, not the held-out ones");
}

void printAudibility(const AudibilityOptions& options, unsigned seed) {
    Dice dice(seed);
    const std::vector<Host> hosts = hostClasses(options.set, dice);
    const int episode =
        static_cast<int>(between(dice, platform::mark::FIRST_EPISODE, platform::mark::LAST_EPISODE + 1));
    std::vector<std::future<std::string>> checks;
    // Recorded speech, and recorded music, which reaches higher.
    for (const char* name : {"speech", "music"}) {
        const Host* host = &*std::ranges::find(hosts, name, &Host::name);
        for (const bool markBand : {false, true}) {
            for (const double db : {-40.0, -10.0}) {
                checks.push_back(std::async(std::launch::async, check, std::cref(*host), db, markBand, Dice(dice())));
            }
        }
    }
    std::vector<std::future<std::string>> rows;
    for (const Host& host : hosts) {
        rows.push_back(std::async(std::launch::async, row, std::cref(host), episode, options.strength));
    }
    fmt::print(
        "Audibility by psychoacoustic model 1 on the {} hosts: the noise-to-mask ratio (NMR) of each critical band\n"
        "in each frame of 1024 whose host is at {:.0f} dBFS or more (active). Over: the share of active frames in\n"
        "which any band is over 0 dB. P99: the 99th percentile of the worst band's NMR. Mean: the power mean of NMR\n"
        "over active frames and bands. Quiet: frames left out as inactive in which the noise is over all the same.\n"
        "By band: how the frames over divide by their worst band, under 2 kHz / 2-5.3 kHz / above.\n"
        "Check of the model:\n",
        nameOf(options.set), ACTIVE_DBFS);
    for (std::future<std::string>& line : checks) {
        fmt::print("{}", line.get());
    }
    fmt::print(
        "                     ------ the mark, episode {:4}, {:+3.0f} dB -----  ---- 128 kbit/s MP3 coding noise ---\n"
        "host                 active  over, %  P99, dB  mean, dB  quiet  over, %  P99, dB  mean, dB  quiet   mark by "
        "band, %\n",
        episode, options.strength);
    for (std::future<std::string>& line : rows) {
        fmt::print("{}", line.get());
    }
}

}  // namespace sim
