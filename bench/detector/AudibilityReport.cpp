#include "AudibilityReport.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <functional>
#include <numeric>

#include "Workers.h"
#include "platform/detector/mark/Mark.h"
#include "sim/Codecs.h"
#include "sim/MaskingModel.h"
#include "sim/Scratch.h"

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
    const double hertzPerLine = static_cast<double>(INPUT_RATE) / result.framing.size;
    std::array<double, 3> shares{};
    for (std::size_t b = 0; b < result.worstBandShare.size(); ++b) {
        const double hertz = masking::heardBands(result.framing.size)[b].first * hertzPerLine;
        shares[hertz < 1950 ? 0 : hertz < 5250 ? 1 : 2] += result.worstBandShare[b] / result.overShare;
    }
    return fmt::format("{:3.0f} {:3.0f} {:3.0f}", 100 * shares[0], 100 * shares[1], 100 * shares[2]);
}

std::string cells(const Audibility& result) {
    return fmt::format("{:7.1f} {:7.1f} {:8.1f} {:7.1f} {:5} {:>4}+{:<4}", 100 * result.overShare, result.p99,
                       result.powerMean, result.quarterP99, result.quietFramesOver, result.framing.size,
                       result.framing.offset);
}

/// White noise `db` under the host's power, over the whole band or only the mark's, as the model judges it on frames
/// of 1024 from the start.
std::string check(const Host& host, double db, bool markBand, Dice dice) {
    const Sound white = markBand
                            ? noiseBetween(platform::mark::LOW_HZ, platform::mark::HIGH_HZ, host.sound.size(), dice)
                            : noise(static_cast<double>(host.sound.size()) / INPUT_RATE, 1, dice);
    Sound scaled(white.size());
    addAt(scaled, white, power(host.sound), db);
    const Audibility result = audibility(host.sound, scaled, Framing{});
    return fmt::format(
        "  {:14} {:2.0f} dB under {:6}: over in {:5.1f} % of {} active frames, P99 {:+5.1f} dB, "
        "power mean {:+5.1f} dB; over by band, %: {}\n",
        markBand ? "0.5-5.5 kHz" : "white noise", -db, host.name, 100 * result.overShare, result.activeFrames,
        result.p99, result.powerMean, whereOver(result));
}

/// A host with what is added to it, and the judgement of each at each of the ruler's framings.
struct Judged {
    const Host* host;
    Sound mark;
    Sound coding;
    std::vector<std::vector<Audibility>> byFraming;
};

std::string row(const Judged& judged) {
    const std::vector<Audibility> worst = worstOverFramings(judged.byFraming);
    const Audibility& mark = worst[0];
    const Audibility& coding = worst[1];
    return fmt::format("{:20} {:6}  {}  {}   {}\n", judged.host->name, mark.activeFrames, cells(mark), cells(coding),
                       whereOver(mark));
}

std::vector<std::string> checks(const std::vector<Host>& hosts, Dice& dice, int threads) {
    std::vector<std::string> lines;
    std::vector<std::function<void()>> tasks;
    // Recorded speech, and recorded music, which reaches higher.
    for (const char* name : {"speech", "music"}) {
        const Host* host = &*std::ranges::find(hosts, name, &Host::name);
        for (const bool markBand : {false, true}) {
            for (const double db : {-40.0, -10.0}) {
                tasks.emplace_back([&lines, host, db, markBand, seed = dice(), line = lines.size()] {
                    lines[line] = check(*host, db, markBand, Dice(seed));
                });
                lines.emplace_back();
            }
        }
    }
    runAll(tasks, threads);
    return lines;
}

/// Each host marked and coded, then judged at every framing, on `threads` workers in all.
std::vector<Judged> judgeAll(const std::vector<Host>& hosts, int episode, const AudibilityOptions& options) {
    std::vector<Judged> judged(hosts.size());
    std::vector<std::function<void()>> tasks;
    for (std::size_t h = 0; h < hosts.size(); ++h) {
        tasks.emplace_back([&, h] {
            judged[h] = {&hosts[h], markOf(hosts[h].sound, episode, options.strength),
                         minus(throughMp3(hosts[h].sound), hosts[h].sound),
                         std::vector<std::vector<Audibility>>(rulerFramings().size())};
        });
    }
    runAll(tasks, options.threads);
    tasks.clear();
    for (Judged& one : judged) {
        for (std::size_t f = 0; f < rulerFramings().size(); ++f) {
            tasks.emplace_back([&one, f] {
                const std::array<std::span<const float>, 2> noises = {one.mark, one.coding};
                one.byFraming[f] = audibility(one.host->sound, noises, rulerFramings()[f]);
            });
        }
    }
    runAll(tasks, options.threads);
    return judged;
}

/// The start, in seconds, of the stretch of `seconds` in which the most tenths of a second are active.
double busiestStart(const Sound& sound, double seconds) {
    const std::size_t tenth = samplesIn(0.1);
    std::vector<int> active;
    for (std::size_t start = 0; start + tenth <= sound.size(); start += tenth) {
        active.push_back(decibels(power(std::span(sound).subspan(start, tenth))) >= ACTIVE_DBFS);
    }
    const auto window = static_cast<std::ptrdiff_t>(std::lround(seconds * 10));
    double best = 0;
    int most = -1;
    for (std::ptrdiff_t first = 0; first + window <= std::ssize(active); first += 10) {
        const int count = std::reduce(active.begin() + first, active.begin() + first + window);
        if (count > most) {
            most = count;
            best = static_cast<double>(first) / 10;
        }
    }
    return best;
}

/// The host's name as part of a file's name.
std::string fileNameOf(const std::string& name) {
    std::string plain;
    for (const char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            plain += c;
        } else if (!plain.empty() && plain.back() != '-') {
            plain += '-';
        }
    }
    return plain;
}

/// For each host, the original, the marked and the MP3 copy of its busiest stretch.
void writeExcerpts(const std::vector<Judged>& judged, const std::filesystem::path& folder) {
    constexpr double SECONDS = 30;
    std::filesystem::create_directories(folder);
    for (std::size_t h = 0; h < judged.size(); ++h) {
        const Sound& host = judged[h].host->sound;
        const double seconds = std::min(SECONDS, secondsOf(host));
        const double from = busiestStart(host, seconds);
        const Sound original = excerpt(host, from, seconds);
        const auto withAdded = [&](const Sound& added) {
            Sound sum = excerpt(added, from, seconds);
            std::ranges::transform(sum, original, sum.begin(), std::plus());
            return sum;
        };
        const std::string stem = fmt::format("{}-{}-", h + 1, fileNameOf(judged[h].host->name));
        writeWav(folder / (stem + "original.wav"), original);
        writeWav(folder / (stem + "marked.wav"), withAdded(judged[h].mark));
        writeWav(folder / (stem + "mp3.wav"), withAdded(judged[h].coding));
        fmt::print("{}: {:.0f} s from {:.0f} s in {}*.wav\n", judged[h].host->name, seconds, from,
                   (folder / stem).string());
    }
}

}  // namespace

void addAudibilityOptions(CLI::App& app, AudibilityOptions& options) {
    app.add_flag("--audibility", options.only, "Only the audibility of the mark, not the lock");
    app.add_flag("--no-audibility", options.skip, "Only the lock, not the audibility");
    app.add_flag_callback(
        "--development", [&options] { options.set = HostSet::DEVELOPMENT; },
        "Measure audibility on the hosts that the mark is tuned on, not the held-out ones");
    app.add_option("--excerpts", options.excerpts,
                   "Also write 30 s of each host, as it is, marked and through a 128 kbit/s MP3, to this folder as "
                   "WAV files, for grading by ear");
}

void printAudibility(const AudibilityOptions& options, unsigned seed) {
    Dice dice(seed);
    const std::vector<Host> hosts = hostClasses(options.set, dice);
    const int episode =
        static_cast<int>(between(dice, platform::mark::FIRST_EPISODE, platform::mark::LAST_EPISODE + 1));
    fmt::print(
        "Audibility by psychoacoustic model 1 on the {} hosts: the noise-to-mask ratio (NMR) of each critical band\n"
        "in each frame whose host is at {:.0f} dBFS or more (active), judged on frames of 1024 and of 2048, each at "
        "{}\n"
        "offsets; each figure is the worst over them. Over: the share of active frames in which any band is over 0 "
        "dB.\n"
        "P99: the 99th percentile of the worst band's NMR. Mean: the power mean of NMR over active frames and bands.\n"
        "Quarter: P99 in bands a quarter of a critical band wide. Quiet: frames left out as inactive in which the "
        "noise\n"
        "is over all the same. Worst at: the frame size and offset, in samples, whose P99 is the worst; active counts\n"
        "its frames. By band: how its frames over divide by their worst band, under 2 kHz / 2-5.3 kHz / above.\n"
        "Check of the model, on frames of 1024 from the start:\n",
        nameOf(options.set), ACTIVE_DBFS, rulerFramings().size() / 2);
    for (const std::string& line : checks(hosts, dice, options.threads)) {
        fmt::print("{}", line);
    }
    fmt::print(
        "                     ---------- the mark, episode {:4}, {:+3.0f} dB ----------  ------------ 128 kbit/s MP3 "
        "coding noise ------------\n"
        "host                 active  over, % P99, dB mean, dB quarter quiet worst at  over, % P99, dB mean, dB "
        "quarter quiet worst at   mark by band, %\n",
        episode, options.strength);
    const std::vector<Judged> judged = judgeAll(hosts, episode, options);
    for (const Judged& one : judged) {
        fmt::print("{}", row(one));
    }
    if (!options.excerpts.empty()) {
        writeExcerpts(judged, options.excerpts);
    }
}

}  // namespace sim
