// Measures how well the mark hides, how soon and how surely it is heard, and what listening costs.

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>

#include "AudibilityReport.h"
#include "Viewing.h"
#include "Workers.h"
#include "platform/detector/receiver/Receiver.h"
#include "platform/media/Resampler.h"
#include "platform/media/SoundFile.h"
#include "sim/Codecs.h"
#include "sim/LivingRoom.h"
#include "sim/MarkLevels.h"
#include "sim/MaskingModel.h"
#include "sim/Material.h"
#include "sim/Recordings.h"

namespace {

using namespace sim;
namespace mark = platform::mark;

/// Each trial listens this long after joining, and as long again after a seek: long enough to tell a first reading
/// within 30 s from none.
constexpr double LEG_SECONDS = 30;
/// A reading further out than this is wrong rather than inexact.
constexpr double WRONG_SECONDS = 0.1;
constexpr double NEVER = std::numeric_limits<double>::infinity();
/// Joins that one worker measures at a time, and minutes of unmarked sound.
constexpr int JOINS_PER_TASK = 5;
constexpr int MINUTES_PER_TASK = 4;

enum class Channel { CLEAN, CODEC, ROOM, TALKERS };
constexpr std::array CHANNELS = {Channel::CLEAN, Channel::CODEC, Channel::ROOM, Channel::TALKERS};
constexpr std::array CHANNEL_NAMES = {"clean", "codec", "room", "talkers"};

/// Rooms and programmes are drawn from the first seed while tuning, and figures are quoted from the second.
constexpr unsigned TUNING_SEED = 1;
constexpr unsigned HELD_OUT_SEED = 2;

struct Options {
    int joins = 100;
    int tradeJoins = 100;
    int programmes = 3;
    double programmeMinutes = 20;
    double unmarkedMinutes = 120;
    bool tune = false;
    std::optional<unsigned> seed;
    bool talkersOnly = false;
    double strength = 0;
    std::vector<double> strengths = {-6, -3, 0, 3, 6};
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::string> recordings;
    std::string talkers;
    std::vector<std::string> only;
};

struct Programme {
    std::string name;
    Sound sound;
};

struct Tally {
    std::vector<double> locks;
    std::vector<double> seeks;
    std::vector<double> frameSeeks;
    double worstError = 0;
    double longestGap = 0;
    /// The latest reading of the old timeline after a seek, in seconds after it, and how long after it the app still
    /// showed the old moment, coasting.
    double latestOld = 0;
    double oldShown = 0;
    int fixes = 0;
    int wrong = 0;
    Cost inSync;

    void add(const Tally& other) {
        const auto join = [](std::vector<double>& to, const std::vector<double>& from) {
            to.insert(to.end(), from.begin(), from.end());
        };
        join(locks, other.locks);
        join(seeks, other.seeks);
        join(frameSeeks, other.frameSeeks);
        worstError = std::max(worstError, other.worstError);
        longestGap = std::max(longestGap, other.longestGap);
        latestOld = std::max(latestOld, other.latestOld);
        oldShown = std::max(oldShown, other.oldShown);
        fixes += other.fixes;
        wrong += other.wrong;
        inSync += other.inSync;
    }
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
        trial.to = byWholeFrames ? left + std::round(between(dice, -12, 12)) * mark::FRAME_SECONDS
                                 : between(dice, 0, length - LEG_SECONDS);
    } while (trial.to < 0 || trial.to > length - LEG_SECONDS || std::abs(trial.to - left) < 1);
    return trial;
}

void judge(const Sound& sound, const Trial& trial, Tally& tally) {
    double lock = NEVER;
    double follow = NEVER;
    double lastFix = NEVER;
    AppScreen screen;
    listen(sound, [&](double now, const mark::News& news, Cost cost) {
        const std::optional<mark::Fix>& fix = news.fix;
        if (lock != NEVER && (now <= LEG_SECONDS || follow != NEVER)) {
            tally.inSync += cost;
            tally.longestGap = std::max(tally.longestGap, now - lastFix);
        }
        screen.step(now, news);
        if (now > LEG_SECONDS && screen.shows(trial.episode, mark::START_SECONDS + trial.from + now * trial.pace)) {
            tally.oldShown = std::max(tally.oldShown, now - LEG_SECONDS);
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
        lock = now <= LEG_SECONDS ? std::min(lock, now) : lock;
        if (now > LEG_SECONDS && oldError < newError) {
            tally.latestOld = std::max(tally.latestOld, now - LEG_SECONDS);
        }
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
    if (values.empty()) {
        return NEVER;
    }
    std::ranges::sort(values);
    return values[static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size()))) - 1];
}

/// Joins `first` to `first + count` of `of`, which span the rooms from the clearest to the most reverberant.
struct Joins {
    int first;
    int count;
    int of;
};

Tally measureChannel(const Sound& sent, int episode, Channel channel, const Sound& talkers, Joins joins, Dice dice) {
    Tally tally;
    for (int join = joins.first; join < joins.first + joins.count; ++join) {
        Trial trial = drawTrial(episode, secondsOf(sent), join % 2 == 1, dice);
        Sound sound = excerpt(sent, trial.from, LEG_SECONDS);
        append(sound, excerpt(sent, trial.to, LEG_SECONDS));
        if (channel >= Channel::ROOM) {
            LivingRoom room(dice, (join + between(dice, 0, 1)) / joins.of);
            trial.pace = room.pace();
            sound = room.hear(sound, channel == Channel::TALKERS ? someOf(talkers, 2 * LEG_SECONDS, dice) : Sound());
        }
        judge(sound, trial, tally);
    }
    return tally;
}

/// Tasks of a few joins each, which call `measure(joins, seed)`.
void addJoinTasks(int joins, Dice& dice, std::vector<std::function<void()>>& tasks,
                  const std::function<void(Joins, unsigned)>& measure) {
    for (int done = 0; done < joins; done += JOINS_PER_TASK) {
        tasks.emplace_back([=, seed = dice()] {
            measure({done, std::min(JOINS_PER_TASK, joins - done), joins}, seed);
        });
    }
}

Sound plus(Sound sound, const Sound& other) {
    std::ranges::transform(sound, other, sound.begin(), std::plus());
    return sound;
}

/// A programme as sent, and the work of measuring it.
struct Sent {
    const Programme* programme;
    int episode;
    Sound clean;
    Sound coded;
    MarkLevels levels;
    Audibility heard;
    std::array<Tally, CHANNELS.size()> tallies;
    /// A whole programme, and where it begins on the mark's timeline; what was seen of it through rooms, and with
    /// talkers.
    Sound whole;
    double wholeStart = 0;
    std::array<Viewing, 2> viewings;
    std::mutex lock;
};

/// Seconds to one decimal, or a word for never.
std::string inSeconds(double seconds) {
    return seconds == NEVER ? "never" : fmt::format("{:.1f}", seconds);
}

/// The share of joins with no reading within the first leg, in per cent.
double neverShare(const std::vector<double>& locks) {
    const auto never = std::ranges::count_if(locks, [](double seconds) { return seconds > LEG_SECONDS; });
    return 100.0 * static_cast<double>(never) / static_cast<double>(locks.size());
}

/// A share of a core, or a dash when nothing was heard so.
std::string percentOf(const Cost& cost) {
    return cost.heard > 0 ? fmt::format("{:.2f}", cost.percent()) : "-";
}

std::string lockRow(const std::string& name, const Tally& tally) {
    return fmt::format(
        "  {:8} {:>6} {:>5} {:>5} {:7.0f} {:>6} {:>6} {:6.1f} {:6.1f} {:8.1f} {:8.1f} {:5}/{:<5} {:>6}\n", name,
        inSeconds(quantile(tally.locks, 0.5)), inSeconds(quantile(tally.locks, 0.95)),
        inSeconds(quantile(tally.locks, 1)), neverShare(tally.locks), inSeconds(quantile(tally.seeks, 0.95)),
        inSeconds(quantile(tally.frameSeeks, 0.95)), tally.latestOld, tally.oldShown, tally.longestGap,
        tally.worstError * 1000, tally.wrong, tally.fixes, percentOf(tally.inSync));
}

/// Adds the tasks that measure `sent` on every channel, `joins` at a time.
void addChannelTasks(Sent& sent, const Sound& talkers, const Options& options, Dice& dice,
                     std::vector<std::function<void()>>& tasks) {
    for (const Channel channel : CHANNELS) {
        if (options.talkersOnly && channel != Channel::TALKERS) {
            continue;
        }
        addJoinTasks(options.joins, dice, tasks, [&sent, &talkers, channel](Joins joins, unsigned seed) {
            const Sound& sound = channel == Channel::CODEC ? sent.coded : sent.clean;
            const Tally tally = measureChannel(sound, sent.episode, channel, talkers, joins, Dice(seed));
            const std::scoped_lock guard(sent.lock);
            sent.tallies[static_cast<int>(channel)].add(tally);
        });
    }
}

/// A programme of `seconds` cut from `material` in scenes of 10 to 40 s.
Sound scenesOf(const Sound& material, double seconds, Dice& dice) {
    Sound sound;
    while (secondsOf(sound) < seconds) {
        append(sound, someOf(material, between(dice, 10, 40), dice));
    }
    sound.resize(samplesIn(seconds));
    return sound;
}

/// A whole programme of the host's material, marked as one timeline from a point drawn on it.
void markWhole(Sent& sent, const Options& options, Dice dice) {
    const double seconds = 60 * options.programmeMinutes;
    sent.wholeStart = std::round(between(dice, 0, mark::MAX_SECONDS - seconds) * mark::RATE) / mark::RATE;
    const Sound programme = scenesOf(sent.programme->sound, seconds, dice);
    sent.whole = plus(programme, markOf(programme, sent.episode, options.strength, sent.wholeStart));
}

/// The whole programme heard through one living room from start to end.
Viewing watchProgramme(const Sent& sent, Channel channel, const Sound& talkers, double reverberantShare, Dice dice) {
    LivingRoom room(dice, reverberantShare);
    const Sound others = channel == Channel::TALKERS ? scenesOf(talkers, secondsOf(sent.whole), dice) : Sound();
    return watch(room.hear(sent.whole, others), sent.episode, mark::START_SECONDS + sent.wholeStart, room.pace());
}

/// Adds the tasks that watch each host's whole programme through rooms that span the clearest to the most
/// reverberant, on each channel.
void addProgrammeTasks(std::vector<std::unique_ptr<Sent>>& sents, const Sound& talkers, const Options& options,
                       Dice& dice, std::vector<std::function<void()>>& tasks) {
    const int count = static_cast<int>(sents.size()) * options.programmes;
    for (const Channel channel : {Channel::ROOM, Channel::TALKERS}) {
        if (options.talkersOnly && channel != Channel::TALKERS) {
            continue;
        }
        for (int i = 0; i < count; ++i) {
            Sent& sent = *sents[i / options.programmes];
            // Each host's programmes span the whole range of rooms between them.
            const double share = (i % options.programmes + between(dice, 0, 1)) / options.programmes;
            tasks.emplace_back([&sent, &talkers, channel, share, seed = dice()] {
                const Viewing viewing = watchProgramme(sent, channel, talkers, share, Dice(seed));
                const std::scoped_lock guard(sent.lock);
                sent.viewings[channel == Channel::TALKERS].add(viewing);
            });
        }
    }
}

std::string viewingRow(const std::string& name, const Viewing& viewing) {
    const double perQuarter = 25 * 60 / std::max(viewing.sinceFirstSync, 1.0);
    return fmt::format("  {:29} {:7} {:8.1f} {:6} {:>7} {:9.1f} {:6}/{:<6} {:>9} {:>8}\n", name,
                       std::lround(viewing.seconds / 60), 100 * viewing.inSync / viewing.seconds, viewing.gaps.size(),
                       inSeconds(viewing.gaps.empty() ? 0 : std::ranges::max(viewing.gaps)),
                       viewing.popups * perQuarter, viewing.wrong, viewing.fixes, percentOf(viewing.searching),
                       percentOf(viewing.synced));
}

void printViewings(const std::vector<std::unique_ptr<Sent>>& sents, const Options& options) {
    fmt::print(
        "\na whole programme of {:.0f} minutes for each host, heard from start to end through each of {} living rooms "
        "on each channel; in sync: the app shows the right moment within {:.1f} s\n"
        "                                minutes  in sync  gaps of {:.0f} s+  popups per        wrong  % of core "
        "while\n"
        "                                                %  count longest   25 min       readings  searching  in "
        "sync\n",
        options.programmeMinutes, options.programmes, IN_SYNC_SECONDS, GAP_SECONDS);
    for (const bool withTalkers : {false, true}) {
        Viewing all;
        for (const std::unique_ptr<Sent>& sent : sents) {
            const Viewing& viewing = sent->viewings[withTalkers];
            if (viewing.seconds > 0) {
                fmt::print("{}",
                           viewingRow(fmt::format("{}, {}", withTalkers ? "talkers" : "room", sent->programme->name),
                                      viewing));
                all.add(viewing);
            }
        }
        if (all.seconds > 0) {
            fmt::print("{}", viewingRow(withTalkers ? "talkers, all hosts" : "room, all hosts", all));
        }
    }
}

struct Unmarked {
    int locks = 0;
    double minutes = 0;
    Cost searching;
    std::mutex lock;
};

void measureUnmarked(const std::vector<Programme>& programmes, const Sound& talkers, int firstMinute, int minutes,
                     Dice dice, Unmarked& total) {
    constexpr double SECONDS = 60;
    int locks = 0;
    Cost searching;
    for (int minute = firstMinute; minute < firstMinute + minutes; ++minute) {
        const Sound programme = someOf(programmes[minute % programmes.size()].sound, SECONDS, dice);
        const Sound others = someOf(talkers, SECONDS, dice);
        listen(LivingRoom(dice).hear(programme, others), [&](double, const mark::News& news, Cost cost) {
            locks += news.fix.has_value();
            searching += cost;
        });
    }
    const std::scoped_lock guard(total.lock);
    total.locks += locks;
    total.minutes += minutes;
    total.searching += searching;
}

Sound readRecording(const std::string& path) {
    Sound sound = platform::readMonoSound(path, INPUT_RATE);
    if (secondsOf(sound) < 60) {
        throw std::runtime_error(path + " is shorter than a minute");
    }
    return sound;
}

HostSet hostSet(const Options& options) {
    return options.tune ? HostSet::DEVELOPMENT : HostSet::HELD_OUT;
}

unsigned seedOf(const Options& options) {
    return options.seed.value_or(options.tune ? TUNING_SEED : HELD_OUT_SEED);
}

std::vector<Programme> makeProgrammes(const Options& options, Dice& dice) {
    std::vector<Programme> programmes;
    for (const std::string& path : options.recordings) {
        programmes.push_back({path, readRecording(path)});
    }
    if (programmes.empty()) {
        for (Host& host : hostClasses(hostSet(options), dice)) {
            if (options.only.empty() || std::ranges::find(options.only, host.name) != options.only.end()) {
                programmes.push_back({std::move(host.name), std::move(host.sound)});
            }
        }
    }
    return programmes;
}

Sound makeTalkers(const Options& options, Dice& dice) {
    return options.talkers.empty() ? talkers(hostSet(options), dice) : readRecording(options.talkers);
}

/// Lock with talkers against the mark's strength, on the host that locks slowest.
void measureTradeOff(const Sent& slowest, const Sound& talkers, const Options& options, Dice& dice) {
    const Programme& programme = *slowest.programme;
    std::vector<Tally> tallies(options.strengths.size());
    std::vector<Sound> sents(options.strengths.size());
    std::mutex lock;
    std::vector<std::function<void()>> tasks;
    std::vector<Audibility> heard(options.strengths.size());
    for (std::size_t i = 0; i < options.strengths.size(); ++i) {
        tasks.emplace_back([&, i] {
            const Sound added = markOf(programme.sound, slowest.episode, options.strengths[i]);
            heard[i] = audibility(programme.sound, added);
            sents[i] = plus(programme.sound, added);
        });
    }
    runAll(tasks, options.threads);
    tasks.clear();
    for (std::size_t i = 0; i < options.strengths.size(); ++i) {
        addJoinTasks(options.tradeJoins, dice, tasks, [&, i](Joins joins, unsigned seed) {
            const Tally tally = measureChannel(sents[i], slowest.episode, Channel::TALKERS, talkers, joins, Dice(seed));
            const std::scoped_lock guard(lock);
            tallies[i].add(tally);
        });
    }
    runAll(tasks, options.threads);
    fmt::print("\nstrength of the mark against lock with talkers, {}, {} joins each\n", programme.name,
               options.tradeJoins);
    fmt::print(
        "  strength, dB   mark, dB   over, %   P99, dB   quarter P99, dB   lock median, s   95 %, s   in 10 s\n");
    for (std::size_t i = 0; i < options.strengths.size(); ++i) {
        const MarkLevels levels = measureMark(programme.sound, sents[i]);
        const auto within = std::ranges::count_if(tallies[i].locks, [](double seconds) { return seconds <= 10; });
        fmt::print("  {:+12.0f} {:10.1f} {:9.1f} {:9.1f} {:17.1f} {:>16} {:>9} {:8.0f} %\n", options.strengths[i],
                   levels.overall, 100 * heard[i].overShare, heard[i].p99, heard[i].quarterP99,
                   inSeconds(quantile(tallies[i].locks, 0.5)), inSeconds(quantile(tallies[i].locks, 0.95)),
                   100.0 * static_cast<double>(within) / static_cast<double>(tallies[i].locks.size()));
    }
}

void measure(const Options& options) {
    Dice dice(seedOf(options));
    const std::vector<Programme> programmes = makeProgrammes(options, dice);
    const Sound talkers = makeTalkers(options, dice);

    std::vector<std::unique_ptr<Sent>> sents;
    std::vector<std::function<void()>> tasks;
    for (const Programme& programme : programmes) {
        Sent& sent = *sents.emplace_back(std::make_unique<Sent>());
        sent.programme = &programme;
        sent.episode = static_cast<int>(between(dice, mark::FIRST_EPISODE, mark::LAST_EPISODE + 1));
        tasks.emplace_back([&sent, &options] {
            const Sound added = markOf(sent.programme->sound, sent.episode, options.strength);
            sent.heard = audibility(sent.programme->sound, added);
            sent.clean = plus(sent.programme->sound, added);
            sent.levels = measureMark(sent.programme->sound, sent.clean);
            sent.coded = throughCodec(sent.clean);
        });
        if (options.programmes > 0) {
            tasks.emplace_back([&sent, &options, seed = dice()] { markWhole(sent, options, Dice(seed)); });
        }
    }
    runAll(tasks, options.threads);

    tasks.clear();
    // The longest first, so that no worker is left with one at the end.
    if (options.programmes > 0) {
        addProgrammeTasks(sents, talkers, options, dice, tasks);
    }
    for (const std::unique_ptr<Sent>& sent : sents) {
        addChannelTasks(*sent, talkers, options, dice, tasks);
    }
    Unmarked unmarked;
    for (int minute = 0; minute < options.unmarkedMinutes; minute += MINUTES_PER_TASK) {
        const int minutes = std::min(MINUTES_PER_TASK, static_cast<int>(options.unmarkedMinutes) - minute);
        tasks.emplace_back([&, minute, minutes, seed = dice()] {
            measureUnmarked(programmes, talkers, minute, minutes, Dice(seed), unmarked);
        });
    }
    runAll(tasks, options.threads);

    fmt::print(
        "{} joins for each programme and channel, each followed by a seek, half of those by whole frames; {} hosts, "
        "seed {}\n"
        "                  lock, s      never  seek 95 %, s  old after seek, s  longest    worst      wrong  % of "
        "core\n"
        "          median  95 % worst in 30 s, %    any frames   read  shown   gap, s error, ms   readings  in sync\n",
        options.joins, nameOf(hostSet(options)), seedOf(options));
    const Sent* slowest = nullptr;
    const auto talkersLock = [](const Sent& sent) {
        return quantile(sent.tallies[static_cast<int>(Channel::TALKERS)].locks, 0.95);
    };
    for (const std::unique_ptr<Sent>& sent : sents) {
        fmt::print(
            "{}: mark {:.1f} dB overall, {:.1f} dB in the worst second, {:.1f} dB in the worst octave, P99 {:+.1f} "
            "dB\n",
            sent->programme->name, sent->levels.overall, sent->levels.worstSecond, sent->levels.worstOctave,
            sent->heard.p99);
        for (const Channel channel : CHANNELS) {
            if (!sent->tallies[static_cast<int>(channel)].locks.empty()) {
                fmt::print("{}",
                           lockRow(CHANNEL_NAMES[static_cast<int>(channel)], sent->tallies[static_cast<int>(channel)]));
            }
        }
        if (!slowest || talkersLock(*sent) > talkersLock(*slowest)) {
            slowest = sent.get();
        }
    }
    if (options.programmes > 0) {
        printViewings(sents, options);
    }
    if (options.unmarkedMinutes > 0) {
        fmt::print("unmarked: {} locks in {} minutes; searching takes {:.2f} % of one core\n", unmarked.locks,
                   unmarked.minutes, unmarked.searching.percent());
    }
    if (slowest && !options.strengths.empty() && options.tradeJoins > 0) {
        measureTradeOff(*slowest, talkers, options, dice);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App app("Measures the watermark over simulated channels");
    app.add_option("--joins", options.joins, "Joins for each programme and channel")->check(CLI::Range(2, 100'000));
    app.add_option("--trade-joins", options.tradeJoins, "Joins for each strength of the mark, 0 for none");
    app.add_option("--strength", options.strength, "Strength of the mark in the main table, in dB")
        ->capture_default_str();
    app.add_option("--strengths", options.strengths, "Strengths of the mark against the shipped one, in dB");
    app.add_option("--unmarked", options.unmarkedMinutes, "Minutes of unmarked sound through living rooms");
    app.add_option("--programmes", options.programmes, "Whole programmes for each host and channel, 0 for none");
    app.add_option("--programme-minutes", options.programmeMinutes, "Length of each whole programme")
        ->check(CLI::Range(1.0, 300.0));
    app.add_flag("--tune", options.tune, "The hosts and rooms to tune on, in place of the held-out ones");
    app.add_option("--seed", options.seed, "Draws other programmes and rooms");
    app.add_option("--threads", options.threads, "Workers")->check(CLI::Range(1, 256));
    app.add_option("--host", options.only, "Only these host classes, by name");
    app.add_flag("--talkers-only", options.talkersOnly, "Only the hardest channel");
    app.add_option("--talkers", options.talkers, "A recording of people talking, in place of made-up ones");
    app.add_option("recordings", options.recordings, "Programmes, in place of the host classes");
    bool quick = false;
    app.add_flag("--quick", quick,
                 "A minute or two on the tuning set: 20 joins of speech a channel, one programme of 10 minutes, no "
                 "unmarked sound, no trade-off and no audibility");
    sim::AudibilityOptions audibility;
    sim::addAudibilityOptions(app, audibility);
    CLI11_PARSE(app, argc, argv);
    if (quick) {
        options.tune = true;
        options.only = options.only.empty() ? std::vector<std::string>{"speech"} : options.only;
        options.joins = 20;
        options.programmes = 1;
        options.programmeMinutes = 10;
        options.unmarkedMinutes = 0;
        options.tradeJoins = 0;
        audibility.skip = true;
    }
    options.tune |= audibility.set == HostSet::DEVELOPMENT;
    audibility.set = hostSet(options);
    audibility.strength = options.strength;
    audibility.threads = options.threads;
    try {
        if (!audibility.skip) {
            sim::printAudibility(audibility, seedOf(options));
        }
        if (!audibility.only) {
            measure(options);
        }
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 2;
    }
}
