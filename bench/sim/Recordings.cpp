#include "sim/Recordings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <ranges>

#include "platform/media/SoundFile.h"

namespace sim {

namespace {

namespace fs = std::filesystem;

/// Two actors speak every line of a puzzle game's dialogue, in Czech and in Dutch (four people in all).
const fs::path DIALOGUE = "/usr/share/games/fillets-ng/sound";
const fs::path WORDS = "/usr/share/klettres";
const fs::path SCORES = "/usr/share/games/wesnoth/1.16/data/core/music";

std::vector<fs::path> filesIn(const fs::path& folder, const std::function<bool(const fs::path&)>& wanted) {
    if (!fs::is_directory(folder)) {
        throw std::runtime_error(folder.string() + " is missing: run bench/run detector, which installs it");
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".ogg" && wanted(entry.path())) {
            files.push_back(entry.path());
        }
    }
    std::ranges::sort(files);
    return files;
}

/// `level-m-word.ogg` is spoken by one actor, `level-v-word.ogg` by the other.
char actorOf(const fs::path& line) {
    const std::string name = line.stem().string();
    const auto dash = name.find('-');
    return dash != std::string::npos && dash + 2 < name.size() && name[dash + 2] == '-' ? name[dash + 1] : '?';
}

std::vector<fs::path> linesOf(const std::string& language, char actor) {
    return filesIn(DIALOGUE, [&](const fs::path& path) {
        return path.parent_path().filename() == language && actorOf(path) == actor;
    });
}

/// `count` of the files, drawn without repeats while they last.
std::vector<fs::path> draw(std::vector<fs::path> files, std::size_t count, Dice& dice) {
    if (files.empty()) {
        throw std::runtime_error("a folder of recordings holds none of the files looked for");
    }
    std::ranges::shuffle(files, dice);
    std::vector<fs::path> drawn;
    for (std::size_t i = 0; i < count; ++i) {
        drawn.push_back(files[i % files.size()]);
    }
    return drawn;
}

void fadeEnds(Sound& sound) {
    const std::size_t edge = std::min(samplesIn(0.02), sound.size() / 2);
    for (std::size_t i = 0; i < edge; ++i) {
        const auto gain = static_cast<float>(i) / static_cast<float>(edge);
        sound[i] *= gain;
        sound[sound.size() - 1 - i] *= gain;
    }
}

/// Who speaks in a set. The Czech recordings are bright and the Dutch ones dull, so each set has one of each.
struct Actor {
    const char* language;
    char part;
};

std::array<Actor, 2> actorsOf(HostSet set) {
    return set == HostSet::DEVELOPMENT ? std::array<Actor, 2>{{{"cs", 'm'}, {"nl", 'v'}}}
                                       : std::array<Actor, 2>{{{"nl", 'm'}, {"cs", 'v'}}};
}

/// The line without the near-silence that its recording holds before and after it.
Sound trimmed(const Sound& line) {
    const std::size_t block = samplesIn(0.01);
    std::vector<double> powers;
    for (std::size_t start = 0; start + block <= line.size(); start += block) {
        powers.push_back(power(std::span(line).subspan(start, block)));
    }
    if (powers.empty()) {
        return line;
    }
    const double floor = *std::ranges::max_element(powers) / 1e4;  // 40 dB under the loudest 10 ms
    const auto first = std::ranges::find_if(powers, [&](double p) { return p > floor; }) - powers.begin();
    const auto last =
        powers.rend() - std::ranges::find_if(powers | std::views::reverse, [&](double p) { return p > floor; });
    const std::size_t margin = samplesIn(0.05);
    const std::size_t from =
        std::max<std::ptrdiff_t>(0, first * static_cast<std::ptrdiff_t>(block) - static_cast<std::ptrdiff_t>(margin));
    const std::size_t to = std::min(line.size(), static_cast<std::size_t>(last) * block + margin);
    return {line.begin() + static_cast<std::ptrdiff_t>(from),
            line.begin() + static_cast<std::ptrdiff_t>(std::max(from, to))};
}

/// The piece that a track plays. Versions of one piece, which share its melody, are named alike but for a dash or a
/// number at the end: "frantic" and "frantic-old", "defeat" and "defeat2".
std::string pieceOf(const fs::path& track) {
    std::string name = track.stem().string();
    name.erase(std::min(name.find('-'), name.size()));
    while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back())) != 0) {
        name.pop_back();
    }
    return name;
}

}  // namespace

Sound dialogue(HostSet set, double seconds, const std::function<double()>& gap, Dice& dice) {
    const std::array<Actor, 2> actors = actorsOf(set);
    std::array<std::vector<fs::path>, 2> turns;
    for (std::size_t actor = 0; actor < 2; ++actor) {
        turns[actor] = draw(linesOf(actors[actor].language, actors[actor].part), 400, dice);
    }
    Sound sound;
    std::size_t actor = 0;
    std::array<std::size_t, 2> next{};
    while (sound.size() < samplesIn(seconds)) {
        const std::size_t lines = 1 + dice() % 3;
        for (std::size_t line = 0; line < lines && sound.size() < samplesIn(seconds); ++line) {
            Sound spoken =
                trimmed(platform::readMonoSound(turns[actor][next[actor]++ % turns[actor].size()], INPUT_RATE));
            fadeEnds(spoken);
            append(sound, spoken);
            sound.resize(sound.size() + samplesIn(gap()));
        }
        actor = 1 - actor;
    }
    sound.resize(samplesIn(seconds));
    return sound;
}

std::vector<fs::path> scoresOf(HostSet set) {
    const std::vector<fs::path> all = filesIn(SCORES, [](const fs::path& path) { return path.stem() != "silence"; });
    std::map<std::string, std::size_t> pieces;
    std::vector<fs::path> half;
    for (const fs::path& track : all) {
        const std::size_t piece = pieces.try_emplace(pieceOf(track), pieces.size()).first->second;
        if (piece % 2 == (set == HostSet::DEVELOPMENT ? 0 : 1)) {
            half.push_back(track);
        }
    }
    return half;
}

Sound medley(const std::vector<fs::path>& tracks, std::size_t count, double seconds) {
    constexpr double WAY_IN = 15;
    const double piece = seconds / static_cast<double>(count);
    Sound sound;
    for (auto track = tracks.begin(); track != tracks.end() && sound.size() < samplesIn(seconds); ++track) {
        const Sound whole = platform::readMonoSound(*track, INPUT_RATE);
        if (secondsOf(whole) < WAY_IN + piece) {
            continue;
        }
        Sound part = excerpt(whole, WAY_IN, piece);
        fadeEnds(part);
        append(sound, part);
    }
    if (sound.size() < samplesIn(seconds)) {
        throw std::runtime_error("too few long tracks in " + SCORES.string());
    }
    sound.resize(samplesIn(seconds));
    return sound;
}

Sound talkers(HostSet set, Dice& dice) {
    // Words and syllables of a spelling game, spoken in many languages: every other language for each set, and
    // none of those that the hosts speak.
    std::vector<fs::path> languages;
    for (const auto& entry : fs::directory_iterator(WORDS)) {
        if (entry.is_directory() && entry.path().filename() != "cs" && entry.path().filename() != "nl") {
            languages.push_back(entry.path());
        }
    }
    std::ranges::sort(languages);
    std::vector<std::vector<fs::path>> words;
    for (std::size_t i = set == HostSet::DEVELOPMENT ? 0 : 1; i < languages.size(); i += 2) {
        if (std::vector<fs::path> more = filesIn(languages[i], [](const fs::path&) { return true; }); !more.empty()) {
            words.push_back(std::move(more));
        }
    }
    if (words.empty()) {
        throw std::runtime_error("no recorded words for the talkers");
    }
    // Some languages have many more words than others, and some are recorded far louder: each word is drawn from a
    // language drawn first, and brought to one level.
    const auto stream = [&] {
        Sound sound;
        while (sound.size() < samplesIn(CLASS_SECONDS)) {
            const std::vector<fs::path>& language = words[dice() % words.size()];
            Sound spoken = platform::readMonoSound(language[dice() % language.size()], INPUT_RATE);
            setLevel(spoken, LEVEL_DBFS);
            fadeEnds(spoken);
            append(sound, spoken);
            sound.resize(sound.size() + samplesIn(between(dice, 0.05, 0.4)));
        }
        sound.resize(samplesIn(CLASS_SECONDS));
        return sound;
    };
    Sound two = stream();
    addAt(two, stream(), power(two), 0);
    return two;
}

}  // namespace sim
