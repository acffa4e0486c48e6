/*
 * Makes a soundtrack by matching a script's cues to the moments of an episode. The plan fixes when
 * each line and tune starts, and the lines are then spoken in parallel, each fast enough to end in
 * time. The music is laid down for the whole length and lowered under the speech, and the voices
 * are mixed in on top. Speaking must come before the lowering and the transcript, since both need
 * the length of each recording.
 */
#include "Programme.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>

#include "Episode.h"
#include "Sounds.h"
#include "Speech.h"

namespace bake {
namespace {

// The music goes on this long after the episode. It holds its level for the first 4 seconds and
// fades over the last 2.
constexpr double PLAY_OUT_SECONDS = 6;
constexpr double FADE_OUT_SECONDS = 2;
constexpr double CROSS_FADE_SECONDS = 0.4;
constexpr double DIP_SECONDS = 0.3;
constexpr double BREATH_SECONDS = 0.15;

/// Words a minute.
constexpr int FASTEST_SPEECH = 240;

// The app's own effects are to be heard over all this. The music never drops out, since silence carries no mark.
constexpr double HOST_GAIN = 0.85;
constexpr double MUSIC_GAIN = 0.6;
constexpr double DIPPED_SHARE = 0.4;

struct Line {
    std::string text;
    double from = 0;
    double deadline = 0;
    Samples sound;

    // Equals `from` until the line has been recorded.
    double to() const { return from + double(sound.size()) / SOUND_RATE; }
};

struct TuneChange {
    std::string tune;
    double seconds = 0;
};

struct RunningOrder {
    std::vector<Line> lines;
    std::vector<TuneChange> tunes;
};

/// The text with each "{fact}" filled in. None when one of them does not apply.
std::optional<std::string> filledIn(std::string text, const Facts& facts) {
    for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open)) {
        const std::string name = text.substr(open + 1, text.find('}', open) - open - 1);
        const auto fact = facts.find(name);
        if (fact == facts.end()) {
            throw std::runtime_error(fmt::format("unknown fact \"{}\"", name));
        }
        if (fact->second.empty()) {
            return std::nullopt;
        }
        text.replace(open, name.size() + 2, fact->second);
        // Going on behind the inserted words keeps a brace within a fact from being taken for
        // another fact.
        open += fact->second.size();
    }
    return text;
}

/// What a cue says when it comes for the `turn`th time, counted from 0.
std::optional<std::string> wordsOf(pugi::xml_node cue, size_t turn, const Facts& facts) {
    const auto choices = cue.select_nodes("say");
    if (choices.empty()) {
        return std::nullopt;
    }
    // The choices take turns: with three of them, turns 0 to 4 say the first, second, third, first
    // and second.
    const auto words = filledIn(choices[turn % choices.size()].node().child_value(), facts);
    const auto otherwise = cue.child("otherwise");
    // The alternative serves only when a fact in the chosen words is empty. It can come to nothing
    // in the same way.
    return words || !otherwise ? words : filledIn(otherwise.child_value(), facts);
}

// The episode is a copy, because its facts are changed here.
RunningOrder plan(pugi::xml_node script, Episode episode) {
    RunningOrder order;
    std::map<std::string, size_t> turns;
    for (auto moment = episode.moments.begin(); moment != episode.moments.end(); ++moment) {
        const double next = moment + 1 == episode.moments.end() ? episode.end : moment[1].seconds;
        // Turns are counted for each type of moment, so all cues of one moment share the same
        // turn.
        const size_t turn = turns[moment->type]++;
        std::string& period = moment->facts["period"];
        // The script may give a period a spoken name. Without one, the period's id is said as it
        // stands.
        period = script.find_child_by_attribute("period", "id", period.c_str()).text().as_string(period.c_str());
        for (const auto cue : script.children("cue")) {
            const double at = moment->seconds + cue.attribute("at").as_double();
            // A cue that would start at or after the next moment is dropped. With moments at 10 s
            // and 14 s, a cue 5 s after the first is left out, while one 3 s after it starts at 13
            // s and has until 14 s.
            if (cue.attribute("on").value() != moment->type || at >= next) {
                continue;
            }
            // Naming the tune that was listed last adds no change, so it plays on instead of
            // starting again.
            if (const auto tune = cue.attribute("tune");
                tune && (order.tunes.empty() || order.tunes.back().tune != tune.value())) {
                order.tunes.push_back({tune.value(), at});
            }
            if (const auto words = wordsOf(cue, turn, moment->facts)) {
                order.lines.push_back({.text = *words, .from = at, .deadline = next});
            }
        }
    }
    std::ranges::stable_sort(order.lines, {}, &Line::from);
    std::ranges::stable_sort(order.tunes, {}, &TuneChange::seconds);
    // Two cues of one moment have the same deadline at first. The earlier line has to end before
    // the later one starts, which needs the lines in order of time.
    for (size_t i = 1; i < order.lines.size(); ++i) {
        order.lines[i - 1].deadline = std::min(order.lines[i - 1].deadline, order.lines[i].from);
    }
    return order;
}

/// Speaks the line no faster than it takes to meet its deadline.
void record(Line& line, Speaker host) {
    constexpr int SPEED_STEP = 10;
    // The speaker is a copy, so a hurried line does not speed up the others. From 200 words a
    // minute the tries are 200, 210 and so on up to 240. A line from 10 s with a deadline of 14 s
    // is kept once it lasts no more than 3.85 s.
    for (; host.speed <= FASTEST_SPEECH; host.speed += SPEED_STEP) {
        line.sound = speak(line.text, host);
        if (line.to() + BREATH_SECONDS <= line.deadline) {
            return;
        }
    }
    throw std::runtime_error(fmt::format("the {:.1f} s after {:.1f} s are too short to say \"{}\"",
                                         line.deadline - line.from, line.from, line.text));
}

/// One round of a tune, with what rings on past its end laid over its start.
Samples loopOf(pugi::xml_node script, const std::string& name) {
    const auto tune = script.find_child_by_attribute("tune", "name", name.c_str());
    // An unknown tune and a missing or negative length all give an empty loop, and so end in the
    // error below.
    Samples loop(sampleCount(std::max(0.0, tune.attribute("seconds").as_double())));
    if (loop.empty()) {
        throw std::runtime_error(fmt::format("there is no tune \"{}\" with its length in seconds", name));
    }
    const Samples once = perform(tune);
    for (size_t i = 0; i < once.size(); ++i) {
        // For a tune of 4 s whose sound lasts 5 s, the last second is added to the first.
        loop[i % loop.size()] += once[i];
    }
    return loop;
}

/// 1 from `from` to `to`, falling to 0 over `slope` samples outside them.
double plateau(size_t sample, size_t from, size_t to, size_t slope) {
    // The samples are unsigned, so the smaller is always taken from the larger. With a slope of
    // 100, a sample 25 outside the range gives 0.75. The slope must not be 0.
    const size_t outside = sample < from ? from - sample : sample > to ? sample - to : 0;
    return std::max(0.0, 1 - double(outside) / double(slope));
}

Samples musicBed(pugi::xml_node script, const std::vector<TuneChange>& changes, double seconds) {
    Samples bed(sampleCount(seconds));
    std::map<std::string, Samples> loops;
    for (size_t i = 0; i < changes.size(); ++i) {
        // A tune that comes back later is not performed a second time.
        Samples& loop = loops[changes[i].tune];
        if (loop.empty()) {
            loop = loopOf(script, changes[i].tune);
        }
        const bool isLast = i + 1 == changes.size();
        const size_t from = sampleCount(changes[i].seconds);
        // A tune keeps its level until the next one starts, and then fades out under it. The last
        // one ends its fade with the bed itself.
        const size_t to = sampleCount(isLast ? seconds - FADE_OUT_SECONDS : changes[i + 1].seconds);
        const size_t fade = sampleCount(isLast ? FADE_OUT_SECONDS : CROSS_FADE_SECONDS);
        // The fade in is just long enough not to click, so that the first beat is heard.
        const size_t attack = sampleCount(0.01);
        for (size_t at = from; at < std::min(to + fade, bed.size()); ++at) {
            const double level =
                at < from + attack ? plateau(at, from + attack, to, attack) : plateau(at, from, to, fade);
            // Counting from `from` starts every tune at its first beat. Adding lets the two tunes
            // of a cross-fade sound together.
            bed[at] += float(MUSIC_GAIN * level * loop[(at - from) % loop.size()]);
        }
    }
    return bed;
}

void dipUnder(const std::vector<Line>& lines, Samples& bed) {
    const size_t slope = sampleCount(DIP_SECONDS);
    Samples depth(bed.size());
    for (const Line& line : lines) {
        const size_t from = sampleCount(line.from);
        const size_t to = from + line.sound.size();
        // The slope before a line is cut off at the start of the bed, where an unsigned difference
        // would wrap round.
        for (size_t at = from - std::min(from, slope); at < std::min(to + slope, bed.size()); ++at) {
            // The larger depth wins instead of the sum, so lines close together do not push the
            // music below its dipped share.
            depth[at] = std::max(depth[at], float(plateau(at, from, to, slope)));
        }
    }
    for (size_t at = 0; at < bed.size(); ++at) {
        // At full depth the factor is 1 - 0.6 = 0.4, and halfway down a slope it is 0.7.
        bed[at] *= float(1 - (1 - DIPPED_SHARE) * depth[at]);
    }
}

}  // namespace

Samples performProgramme(const fs::path& script, const fs::path& episodeFolder, std::ostream& transcript) {
    const auto document = readXml(script);
    const auto root = document.document_element();
    const Episode episode = readEpisode(episodeFolder);
    try {
        RunningOrder order = plan(root, episode);
        inParallel(order.lines.size(), [&](size_t i) { record(order.lines[i], speakerOf(root)); });
        Samples mix = musicBed(root, order.tunes, episode.end + PLAY_OUT_SECONDS);
        dipUnder(order.lines, mix);
        for (const Line& line : order.lines) {
            mixInto(mix, line.sound, line.from, HOST_GAIN);
            transcript << fmt::format("{:.2f} {:.2f} {}\n", line.from, line.to(), line.text);
        }
        // Voice and music together can pass full scale, so the limit is applied after the last
        // line is mixed in.
        std::ranges::for_each(mix, [](float& sample) { sample = std::clamp(sample, -1.0F, 1.0F); });
        return mix;
    } catch (const std::exception& error) {
        fail(script, "for {}: {}", episodeFolder.string(), error.what());
    }
}

}  // namespace bake
