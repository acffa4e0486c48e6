#include "sim/Material.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>

#include "sim/Recordings.h"
#include "sim/Scratch.h"
#include "sim/Synthesiser.h"

namespace sim {

namespace {

namespace fs = std::filesystem;

/// Music under speech, against the speech.
constexpr double MUSIC_UNDER_SPEECH_DB = -8;
/// Bump when the material changes, so that what was kept is made again.
constexpr int MATERIAL_VERSION = 4;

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

}  // namespace sim
