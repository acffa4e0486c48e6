// Measures how well the mark hides, how soon and how surely it is heard, and what listening costs.

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <ctime>
#include <future>
#include <limits>

#include "Material.h"
#include "platform/detector/signal/Receiver.h"
#include "platform/media/SoundFile.h"
#include "support/sound/MarkLevels.h"
#include "support/sound/Room.h"

namespace {

using namespace sim;
namespace mark = platform::mark;

constexpr double PROGRAMME_SECONDS = 180;
/// Each trial listens this long after joining, and as long again after a seek.
constexpr double LEG_SECONDS = 12;
constexpr double FRAME_SECONDS = static_cast<double>(mark::FRAME) / mark::RATE;
/// A reading further out than this is wrong rather than inexact.
constexpr double WRONG_SECONDS = 0.1;
constexpr double NEVER = std::numeric_limits<double>::infinity();

enum class Channel { CLEAN, CODEC, ROOM, TALKERS };
constexpr std::array CHANNEL_NAMES = {"clean", "codec", "room", "talkers"};

struct Options {
    int joins = 60;
    double unmarkedMinutes = 60;
    unsigned seed = 1;
    bool talkersOnly = false;
    std::vector<std::string> recordings;
    std::string talkers;
};

struct Programme {
    std::string name;
    Sound sound;
};

double threadSeconds() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

double secondsOf(const Sound& sound) {
    return static_cast<double>(sound.size()) / RATE;
}

struct Cost {
    double cpu = 0;
    double heard = 0;

    double percent() const { return 100 * cpu / heard; }
};

/// Feeds `sound` as a microphone would, and calls `step(seconds, fix, cost)` after each piece.
void listen(std::span<const float> sound, const auto& step) {
    constexpr std::size_t PIECE = RATE / 10;
    mark::Receiver receiver;
    for (std::size_t end = PIECE; end <= sound.size(); end += PIECE) {
        const double before = threadSeconds();
        const std::optional<mark::Fix> fix = receiver.push(sound.subspan(end - PIECE, PIECE));
        step(static_cast<double>(end) / RATE, fix, Cost{threadSeconds() - before, static_cast<double>(PIECE) / RATE});
    }
}

void operator+=(Cost& total, const Cost& more) {
    total = {total.cpu + more.cpu, total.heard + more.heard};
}

struct Tally {
    std::vector<double> locks;
    std::vector<double> seeks;
    std::vector<double> frameSeeks;
    double worstError = 0;
    double longestGap = 0;
    int fixes = 0;
    int wrong = 0;
    Cost inSync;
};

/// One join at `from`, and a seek to `to` a leg later.
struct Trial {
    int episode;
    double from;
    double to;
    bool byWholeFrames;
    double pace = 1;
};

Trial drawTrial(int episode, double length, bool byWholeFrames, Dice& dice) {
    Trial trial{episode, between(dice, 0, length - LEG_SECONDS), 0, byWholeFrames};
    const double left = trial.from + LEG_SECONDS;
    do {
        trial.to = byWholeFrames ? left + std::round(between(dice, -12, 12)) * FRAME_SECONDS
                                 : between(dice, 0, length - LEG_SECONDS);
    } while (trial.to < 0 || trial.to > length - LEG_SECONDS || std::abs(trial.to - left) < 1);
    return trial;
}

void judge(const Sound& sound, const Trial& trial, Tally& tally) {
    double lock = NEVER;
    double follow = NEVER;
    double lastFix = NEVER;
    listen(sound, [&](double now, const std::optional<mark::Fix>& fix, Cost cost) {
        if (lock != NEVER && (now <= LEG_SECONDS || follow != NEVER)) {
            tally.inSync += cost;
            tally.longestGap = std::max(tally.longestGap, now - lastFix);
        }
        if (!fix) {
            return;
        }
        const double start = fix->seconds - mark::START_SECONDS - now * trial.pace;
        const double oldError = follow == NEVER ? std::abs(start - trial.from) : NEVER;
        const double newError = now > LEG_SECONDS ? std::abs(start + LEG_SECONDS - trial.to) : NEVER;
        ++tally.fixes;
        if (fix->episode != trial.episode || std::min(oldError, newError) > WRONG_SECONDS) {
            ++tally.wrong;
            return;
        }
        tally.worstError = std::max(tally.worstError, std::min(oldError, newError));
        lock = std::min(lock, now);
        follow = newError < oldError ? std::min(follow, now - LEG_SECONDS) : follow;
        lastFix = now;
    });
    tally.locks.push_back(lock);
    (trial.byWholeFrames ? tally.frameSeeks : tally.seeks).push_back(follow);
}

Sound someOf(const Sound& sound, double seconds, Dice& dice) {
    return excerpt(sound, between(dice, 0, secondsOf(sound) - seconds), seconds);
}

double quantile(std::vector<double> values, double share) {
    std::ranges::sort(values);
    return values[static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size()))) - 1];
}

Tally measureChannel(const Sound& sent, int episode, Channel channel, const Sound& talkers, int joins, Dice& dice) {
    Tally tally;
    for (int join = 0; join < joins; ++join) {
        Trial trial = drawTrial(episode, secondsOf(sent), join % 2 == 1, dice);
        Sound sound = excerpt(sent, trial.from, LEG_SECONDS);
        append(sound, excerpt(sent, trial.to, LEG_SECONDS));
        if (channel >= Channel::ROOM) {
            Room room(dice);
            trial.pace = room.pace();
            sound = room.hear(sound, channel == Channel::TALKERS ? someOf(talkers, 2 * LEG_SECONDS, dice) : Sound());
        }
        judge(sound, trial, tally);
    }
    return tally;
}

std::string measureProgramme(const Programme& programme, const Sound& talkers, const Options& options, Dice dice) {
    const int episode = static_cast<int>(between(dice, mark::FIRST_EPISODE, mark::LAST_EPISODE + 1));
    const Sound sent = marked(programme.sound, episode);
    const MarkLevels levels = measureMark(programme.sound, sent);
    std::string report =
        fmt::format("{}: mark {:.1f} dB overall, {:.1f} dB in the worst second, {:.1f} dB in the worst octave\n",
                    programme.name, levels.overall, levels.worstSecond, levels.worstOctave);
    for (const Channel channel : {Channel::CLEAN, Channel::CODEC, Channel::ROOM, Channel::TALKERS}) {
        if (options.talkersOnly && channel != Channel::TALKERS) {
            continue;
        }
        const Tally tally = measureChannel(channel == Channel::CODEC ? throughCodec(sent) : sent, episode, channel,
                                           talkers, options.joins, dice);
        report += fmt::format("  {:8} {:5.1f} {:5.1f} {:5.1f} {:9.1f} {:10.1f} {:8.1f} {:9.1f} {:5}/{:<5} {:8.2f}\n",
                              CHANNEL_NAMES[static_cast<int>(channel)], quantile(tally.locks, 0.5),
                              quantile(tally.locks, 0.95), quantile(tally.locks, 1), quantile(tally.seeks, 0.95),
                              quantile(tally.frameSeeks, 0.95), tally.longestGap, tally.worstError * 1000, tally.wrong,
                              tally.fixes, tally.inSync.percent());
    }
    return report;
}

std::string measureUnmarked(const std::vector<Programme>& programmes, const Sound& talkers, double minutes, Dice dice) {
    constexpr double SECONDS = 60;
    int locks = 0;
    Cost searching;
    for (int minute = 0; minute < minutes; ++minute) {
        const Sound programme = someOf(programmes[minute % programmes.size()].sound, SECONDS, dice);
        const Sound others = someOf(talkers, SECONDS, dice);
        listen(Room(dice).hear(programme, others), [&](double, const std::optional<mark::Fix>& fix, Cost cost) {
            locks += fix.has_value();
            searching += cost;
        });
    }
    return fmt::format("unmarked: {} locks in {} minutes; searching takes {:.2f} % of one core\n", locks, minutes,
                       searching.percent());
}

Sound readRecording(const std::string& path) {
    Sound sound = platform::readMonoSound(path, RATE);
    if (secondsOf(sound) < 60) {
        throw std::runtime_error(path + " is shorter than a minute");
    }
    return sound;
}

std::vector<Programme> makeProgrammes(const Options& options, Dice& dice) {
    std::vector<Programme> programmes;
    for (const std::string& path : options.recordings) {
        programmes.push_back({path, readRecording(path)});
    }
    if (programmes.empty()) {
        Sound both = speech(PROGRAMME_SECONDS, dice);
        addAt(both, music(PROGRAMME_SECONDS, dice), power(both), -8);
        programmes = {
            {"speech", speech(PROGRAMME_SECONDS, dice)}, {"music", music(PROGRAMME_SECONDS, dice)}, {"both", both}};
    }
    return programmes;
}

Sound makeTalkers(const Options& options, Dice& dice) {
    if (!options.talkers.empty()) {
        return readRecording(options.talkers);
    }
    Sound two = speech(PROGRAMME_SECONDS, dice);
    addAt(two, speech(PROGRAMME_SECONDS, dice), power(two), 0);
    return two;
}

void measure(const Options& options) {
    Dice dice(options.seed);
    const std::vector<Programme> programmes = makeProgrammes(options, dice);
    const Sound talkers = makeTalkers(options, dice);
    std::vector<std::future<std::string>> reports;
    for (const Programme& programme : programmes) {
        reports.push_back(std::async(std::launch::async, measureProgramme, std::cref(programme), std::cref(talkers),
                                     options, Dice(dice())));
    }
    if (options.unmarkedMinutes > 0) {
        reports.push_back(std::async(std::launch::async, measureUnmarked, std::cref(programmes), std::cref(talkers),
                                     options.unmarkedMinutes, Dice(dice())));
    }
    fmt::print(
        "{} joins for each programme and channel, each followed by a seek, half of those by whole frames\n"
        "                lock, s       seek, s  by frames  longest     worst       wrong  in sync,\n"
        "          median  95 % worst      95 %       95 %   gap, s error, ms    readings  % of core\n",
        options.joins);
    for (std::future<std::string>& report : reports) {
        fmt::print("{}", report.get());
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App app("Measures the watermark over simulated channels");
    app.add_option("--joins", options.joins, "Joins for each programme and channel")->check(CLI::Range(2, 100'000));
    app.add_option("--unmarked", options.unmarkedMinutes, "Minutes of unmarked sound");
    app.add_option("--seed", options.seed, "Draws other programmes and rooms");
    app.add_flag("--talkers-only", options.talkersOnly, "Only the hardest channel");
    app.add_option("--talkers", options.talkers, "A recording of people talking, in place of made-up ones");
    app.add_option("recordings", options.recordings, "Programmes, in place of made-up speech, music and both");
    CLI11_PARSE(app, argc, argv);
    try {
        measure(options);
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 2;
    }
}
