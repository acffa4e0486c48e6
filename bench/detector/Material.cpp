#include "Material.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <numeric>
#include <ranges>

#include "platform/detector/signal/Fft.h"
#include "platform/media/SoundFile.h"

namespace sim {

namespace {

namespace fs = std::filesystem;

constexpr std::array VOICES = {"en-gb", "en-gb+f2", "en-us+m3", "en-gb-scotland+f4", "en-us+f5", "en-gb-x-rp+m7"};
constexpr std::array OPENINGS = {"Is it true that", "Nobody knows why", "For three points, tell me when",
                                 "Well done! Yes,", "Fingers on buzzers:"};
constexpr std::array PEOPLE = {"the Vikings",  "Roman soldiers", "most Tudor sailors",
                               "the pharaohs", "Aztec children", "Victorian chimney sweeps"};
constexpr std::array DEEDS = {"washed their hair with", "paid their taxes in", "were buried beside", "went to war over",
                              "cured a toothache with"};
constexpr std::array THINGS = {"mouldy cheese.", "a bucket of eels?", "sixty silver spoons.", "crushed beetles!",
                               "their neighbour's goat?"};

constexpr double CLASS_SECONDS = 180;
constexpr double LEVEL_DBFS = -24;
/// Music under speech, against the speech.
constexpr double MUSIC_UNDER_SPEECH_DB = -8;

/// Debian packages that `bench/run detector` installs. Two actors speak every line of a puzzle game's dialogue, in
/// Czech and in Dutch (four people in all).
const fs::path DIALOGUE = "/usr/share/games/fillets-ng/sound";
const fs::path WORDS = "/usr/share/klettres";
const fs::path SCORES = "/usr/share/games/wesnoth/1.16/data/core/music";
const fs::path SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
/// Bump when the material changes, so that what was kept is made again.
constexpr int MATERIAL_VERSION = 4;

class ScratchFile {
public:
    explicit ScratchFile(std::string_view extension)
        : _path(std::filesystem::temp_directory_path() / fmt::format("quagmarsh-bench-{}.{}", gettid(), extension)) {}
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    ~ScratchFile() { std::remove(_path.c_str()); }

    const std::string& path() const { return _path; }

private:
    std::string _path;
};

void run(const std::string& command) {
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("this failed: " + command);
    }
}

void writeRaw(const std::string& path, const Sound& sound) {
    std::ofstream out(path, std::ios::binary);
    if (!out.write(reinterpret_cast<const char*>(sound.data()), std::ssize(std::as_bytes(std::span(sound)))).flush()) {
        throw std::runtime_error("cannot write " + path);
    }
}

// Recordings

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

/// Lines spoken in turns by the set's two actors, with the gaps that `gap` draws between them.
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
            Sound spoken = trimmed(platform::readMonoSound(turns[actor][next[actor]++ % turns[actor].size()], RATE));
            fadeEnds(spoken);
            append(sound, spoken);
            sound.resize(sound.size() + samplesIn(gap()));
        }
        actor = 1 - actor;
    }
    sound.resize(samplesIn(seconds));
    return sound;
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

/// The set's half of the pieces, every other one, each with all its versions.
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

/// Pieces of `count` tracks, one after another, each from a little way in. Short tracks (fanfares) are passed over.
Sound medley(const std::vector<fs::path>& tracks, std::size_t count, double seconds) {
    constexpr double WAY_IN = 15;
    const double piece = seconds / static_cast<double>(count);
    Sound sound;
    for (auto track = tracks.begin(); track != tracks.end() && sound.size() < samplesIn(seconds); ++track) {
        const Sound whole = platform::readMonoSound(*track, RATE);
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

// Rendered instruments

struct Note {
    double start;
    double seconds;
    int key;
    int velocity;
};

void writeNumber(std::string& bytes, std::uint32_t value, int size) {
    for (int i = size - 1; i >= 0; --i) {
        bytes += static_cast<char>((value >> (8 * i)) & 0xff);
    }
}

void writeVariable(std::string& bytes, std::uint32_t value) {
    std::string reversed(1, static_cast<char>(value & 0x7f));
    while ((value >>= 7) != 0) {
        reversed += static_cast<char>(0x80 | (value & 0x7f));
    }
    bytes.append(reversed.rbegin(), reversed.rend());
}

/// A standard MIDI file of one track: the notes on `program`, at 1000 ticks a second.
std::string midiFile(int program, const std::vector<Note>& notes) {
    struct Event {
        std::uint32_t tick;
        std::string bytes;
    };
    std::vector<Event> events = {{0, {'\xc0', static_cast<char>(program)}}};
    for (const Note& note : notes) {
        const auto key = static_cast<char>(note.key);
        events.push_back(
            {static_cast<std::uint32_t>(note.start * 1000), {'\x90', key, static_cast<char>(note.velocity)}});
        events.push_back({static_cast<std::uint32_t>((note.start + note.seconds) * 1000), {'\x80', key, 0}});
    }
    std::ranges::stable_sort(events, {}, &Event::tick);
    std::string track;
    writeVariable(track, 0);
    track += "\xff\x51\x03";
    writeNumber(track, 500'000, 3);  // 120 beats a minute, so a beat of 500 ticks is half a second
    std::uint32_t tick = 0;
    for (const Event& event : events) {
        writeVariable(track, event.tick - tick);
        track += event.bytes;
        tick = event.tick;
    }
    writeVariable(track, 2000);
    track += std::string("\xff\x2f\x00", 3);

    std::string file = "MThd";
    writeNumber(file, 6, 4);
    writeNumber(file, 0, 2);
    writeNumber(file, 1, 2);
    writeNumber(file, 500, 2);
    file += "MTrk";
    writeNumber(file, static_cast<std::uint32_t>(track.size()), 4);
    return file + track;
}

Sound render(int program, const std::vector<Note>& notes) {
    const ScratchFile midi("mid");
    const ScratchFile wav("wav");
    std::ofstream(midi.path(), std::ios::binary) << midiFile(program, notes);
    run(fmt::format("fluidsynth -q -n -i -g 0.6 -r {} -F '{}' '{}' '{}' > /dev/null", RATE, wav.path(),
                    SOUNDFONT.string(), midi.path()));
    return platform::readMonoSound(wav.path(), RATE);
}

constexpr std::array MAJOR = {0, 2, 4, 5, 7, 9, 11};

int inScale(int tonic, int degree) {
    const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    return tonic + 12 * octave + MAJOR[degree - 7 * octave];
}

/// A slow tune that moves mostly by step, with held chords under it where `chords`.
std::vector<Note> slowTune(double seconds, int tonic, bool chords, Dice& dice) {
    std::vector<Note> notes;
    int degree = 0;
    for (double time = 0; time < seconds;) {
        const double length = std::array{1.0, 1.5, 2.0, 3.0}[dice() % 4];
        degree = std::clamp(degree + static_cast<int>(dice() % 5) - 2, -3, 9);
        notes.push_back({time, length * 0.97, inScale(tonic, degree), 70 + static_cast<int>(dice() % 30)});
        if (chords && dice() % 2 == 0) {
            const int root = degree - 7 - static_cast<int>(dice() % 3);
            for (const int step : {0, 2, 4}) {
                notes.push_back({time, length * 0.97, inScale(tonic, root + step), 55});
            }
        }
        time += length;
    }
    return notes;
}

/// Single soft notes and now and then two together, each left to ring and die away.
std::vector<Note> plucks(double seconds, int tonic, Dice& dice) {
    std::vector<Note> notes;
    for (double time = 0; time < seconds; time += between(dice, 0.7, 3)) {
        const int degree = static_cast<int>(dice() % 12) - 2;
        const int velocity = 30 + static_cast<int>(dice() % 30);
        notes.push_back({time, 3, inScale(tonic, degree), velocity});
        if (dice() % 4 == 0) {
            notes.push_back({time, 3, inScale(tonic, degree - 2), velocity});
        }
    }
    return notes;
}

struct Voice {
    int program;
    int tonic;
    /// Held chords under the tune, as an organ or strings play.
    bool chords = false;
};

/// General MIDI programs, each played for an equal share of the class.
Sound ensemble(const std::vector<Voice>& voices, double seconds, bool plucked, Dice& dice) {
    const double share = seconds / static_cast<double>(voices.size());
    Sound sound;
    for (const Voice& voice : voices) {
        Sound part = render(voice.program, plucked ? plucks(share, voice.tonic, dice)
                                                   : slowTune(share, voice.tonic, voice.chords, dice));
        part.resize(samplesIn(share));
        append(sound, part);
    }
    return sound;
}

// Levels and keeping

/// Scales `sound` to `dbfs` over the stretches where it sounds: every 50 ms within 30 dB of its mean power.
void setLevel(Sound& sound, double dbfs) {
    const std::size_t block = samplesIn(0.05);
    const double mean = power(sound);
    double sum = 0;
    std::size_t counted = 0;
    for (std::size_t start = 0; start + block <= sound.size(); start += block) {
        const double here = power(std::span(sound).subspan(start, block));
        if (here > mean / 1000) {
            sum += here;
            ++counted;
        }
    }
    const double gain =
        std::sqrt(std::pow(10, dbfs / 10) / (sum / static_cast<double>(std::max<std::size_t>(counted, 1))));
    std::ranges::for_each(sound, [&](float& sample) { sample = static_cast<float>(sample * gain); });
}

fs::path keptFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path() / "material";
}

/// The sound that `make` gives, or what it gave last time.
Sound kept(const std::string& name, const std::function<Sound()>& make) {
    const fs::path path = keptFolder() / fmt::format("{}-v{}.f32", name, MATERIAL_VERSION);
    if (std::ifstream in(path, std::ios::binary); in) {
        Sound sound(fs::file_size(path) / sizeof(float));
        if (in.read(reinterpret_cast<char*>(sound.data()), std::ssize(std::as_bytes(std::span(sound))))) {
            return sound;
        }
    }
    Sound sound = make();
    fs::create_directories(path.parent_path());
    const fs::path partial = path.string() + fmt::format(".{}", gettid());
    writeRaw(partial, sound);
    fs::rename(partial, path);
    return sound;
}

struct Recipe {
    std::string name;
    std::function<Sound(Dice&)> make;
};

/// Each recipe draws from a generator of its own, so that the set never depends on which were kept.
std::vector<Recipe> recipes(HostSet set) {
    // Music from the front of the set's tracks, and under speech from the back.
    const std::vector<fs::path> tracks = scoresOf(set);
    const std::vector<fs::path> backwards(tracks.rbegin(), tracks.rend());
    const bool development = set == HostSet::DEVELOPMENT;
    // No program of one set plays the soundfont's samples of another's: its slow strings are its strings slowed.
    const std::vector<Voice> sustained = development
                                             ? std::vector<Voice>{{73, 72}, {68, 69}, {19, 60, true}, {48, 62, true}}
                                             : std::vector<Voice>{{71, 62}, {74, 74}, {20, 57, true}, {60, 64, true}};
    const std::vector<Voice> plucked =
        development ? std::vector<Voice>{{46, 60}, {24, 55}} : std::vector<Voice>{{45, 62}, {25, 57}};
    return {
        {"speech",
         [=](Dice& dice) {
             return dialogue(
                 set, CLASS_SECONDS, [&] { return between(dice, 0.1, 0.6); }, dice);
         }},
        {"speech over music",
         [=](Dice& dice) {
             Sound sound = dialogue(
                 set, CLASS_SECONDS, [&] { return between(dice, 0.1, 0.6); }, dice);
             addAt(sound, medley(backwards, 4, CLASS_SECONDS), power(sound), MUSIC_UNDER_SPEECH_DB);
             return sound;
         }},
        {"music", [=](Dice&) { return medley(tracks, 4, CLASS_SECONDS); }},
        {"sustained tones", [=](Dice& dice) { return ensemble(sustained, CLASS_SECONDS, false, dice); }},
        {"plucked notes", [=](Dice& dice) { return ensemble(plucked, CLASS_SECONDS, true, dice); }},
        {"speech, long pauses",
         [=](Dice& dice) {
             return dialogue(
                 set, CLASS_SECONDS, [&] { return between(dice, 2, 7); }, dice);
         }},
    };
}

}  // namespace

Sound speech(double seconds, Dice& dice) {
    const auto pick = [&](const auto& choices) { return choices[dice() % choices.size()]; };
    const ScratchFile file("wav");
    Sound sound;
    while (sound.size() < samplesIn(seconds)) {
        const std::array words = {pick(VOICES), pick(OPENINGS), pick(PEOPLE), pick(DEEDS), pick(THINGS)};
        run(fmt::format("espeak-ng -a 70 -s {} -w '{}' -v {} \"{} {} {} {}\"", 140 + dice() % 50, file.path(), words[0],
                        words[1], words[2], words[3], words[4]));
        append(sound, platform::readMonoSound(file.path(), RATE));
        sound.resize(sound.size() + samplesIn(between(dice, 0, 0.4)));
    }
    sound.resize(samplesIn(seconds));
    return sound;
}

namespace {

/// `sound` coded at 128 kbit/s by ffmpeg's `codec` into a file ending in `extension`, and decoded.
Sound roundTrip(const Sound& sound, const char* extension, const char* codec) {
    const ScratchFile raw("raw");
    const ScratchFile coded(extension);
    writeRaw(raw.path(), sound);
    run(fmt::format("ffmpeg -v error -nostdin -y -f f32le -ar {} -i '{}' -ac 2 -c:a {} -b:a 128k '{}'", RATE,
                    raw.path(), codec, coded.path()));
    return platform::readMonoSound(coded.path(), RATE);
}

}  // namespace

Sound throughCodec(const Sound& sound) {
    Sound decoded = roundTrip(sound, "m4a", "aac");
    decoded.resize(sound.size());
    return decoded;
}

namespace {

/// The delay, in samples, that best lines `late` up with `early`, within `reach` either way.
std::ptrdiff_t delayOf(const Sound& early, const Sound& late, int reach) {
    constexpr int SIZE = 1 << 20;
    const std::size_t from = std::min(samplesIn(10), early.size() / 4);
    const std::size_t length = std::min<std::size_t>(SIZE / 2, early.size() - from);
    const auto piece = [&](const Sound& sound) {
        Sound padded(SIZE);
        std::copy_n(sound.begin() + static_cast<std::ptrdiff_t>(from), std::min(length, sound.size() - from),
                    padded.begin());
        return padded;
    };
    platform::mark::RealFft fft(SIZE);
    platform::mark::Spectrum product = fft.forward(piece(late));
    const platform::mark::Spectrum reference = fft.forward(piece(early));
    std::ranges::transform(product, reference, product.begin(), platform::mark::timesConjugate);
    const std::vector<float> correlation = fft.inverse(product);
    std::ptrdiff_t best = 0;
    for (std::ptrdiff_t lag = -reach; lag <= reach; ++lag) {
        const auto at = [&](std::ptrdiff_t l) { return correlation[(l + SIZE) % SIZE]; };
        best = at(lag) > at(best) ? lag : best;
    }
    return best;
}

}  // namespace

Sound throughMp3(const Sound& sound) {
    const Sound decoded = roundTrip(sound, "mp3", "libmp3lame");
    const std::ptrdiff_t delay = delayOf(sound, decoded, 4096);
    Sound aligned(sound.size());
    for (std::ptrdiff_t i = 0; i < std::ssize(aligned); ++i) {
        const std::ptrdiff_t j = i + delay;
        aligned[i] = j >= 0 && j < std::ssize(decoded) ? decoded[j] : 0;
    }
    const double cross = std::inner_product(aligned.begin(), aligned.end(), sound.begin(), 0.0);
    const double own = std::inner_product(aligned.begin(), aligned.end(), aligned.begin(), 0.0);
    const double gain = own > 0 ? cross / own : 1;
    std::ranges::for_each(aligned, [&](float& sample) { sample = static_cast<float>(sample * gain); });
    return aligned;
}

const char* nameOf(HostSet set) {
    return set == HostSet::DEVELOPMENT ? "development" : "held-out";
}

std::vector<Host> hostClasses(HostSet set, Dice& dice) {
    const std::vector<Recipe> made = recipes(set);
    std::vector<std::future<Sound>> sounds;
    for (std::size_t i = 0; i < made.size(); ++i) {
        const std::string name = fmt::format("{}-{}", nameOf(set), i);
        sounds.push_back(std::async(std::launch::async, [&made, i, name, set] {
            return kept(name, [&] {
                Dice own(static_cast<unsigned>(1000 * static_cast<int>(set) + i));
                Sound sound = made[i].make(own);
                setLevel(sound, LEVEL_DBFS);
                return sound;
            });
        }));
    }
    // The made-up hosts differ between the sets even when the caller's dice do not.
    Dice madeUp(dice() ^ (set == HostSet::DEVELOPMENT ? 0x5eedu : 0xfeedu));
    Sound talk = speech(CLASS_SECONDS, madeUp);
    Sound tunes = music(CLASS_SECONDS, madeUp);
    setLevel(talk, LEVEL_DBFS);
    setLevel(tunes, LEVEL_DBFS);

    std::vector<Host> hosts;
    for (std::size_t i = 0; i < made.size(); ++i) {
        hosts.push_back({made[i].name, sounds[i].get()});
    }
    hosts.push_back({"made-up speech", std::move(talk)});
    hosts.push_back({"made-up music", std::move(tunes)});
    return hosts;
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
            Sound spoken = platform::readMonoSound(language[dice() % language.size()], RATE);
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
