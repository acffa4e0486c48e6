#include "Material.h"

#include <fmt/format.h>
#include <unistd.h>

#include <array>
#include <fstream>

#include "platform/media/SoundFile.h"

namespace sim {

namespace {

constexpr std::array VOICES = {"en-gb", "en-gb+f2", "en-us+m3", "en-gb-scotland+f4", "en-us+f5", "en-gb-x-rp+m7"};
constexpr std::array OPENINGS = {"Is it true that", "Nobody knows why", "For three points, tell me when",
                                 "Well done! Yes,", "Fingers on buzzers:"};
constexpr std::array PEOPLE = {"the Vikings",  "Roman soldiers", "most Tudor sailors",
                               "the pharaohs", "Aztec children", "Victorian chimney sweeps"};
constexpr std::array DEEDS = {"washed their hair with", "paid their taxes in", "were buried beside", "went to war over",
                              "cured a toothache with"};
constexpr std::array THINGS = {"mouldy cheese.", "a bucket of eels?", "sixty silver spoons.", "crushed beetles!",
                               "their neighbour's goat?"};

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

Sound throughCodec(const Sound& sound) {
    const ScratchFile raw("raw");
    const ScratchFile coded("m4a");
    std::ofstream(raw.path(), std::ios::binary)
        .write(reinterpret_cast<const char*>(sound.data()), std::ssize(std::as_bytes(std::span(sound))));
    run(fmt::format("ffmpeg -v error -nostdin -y -f f32le -ar {} -i '{}' -ac 2 -c:a aac -b:a 128k '{}'", RATE,
                    raw.path(), coded.path()));
    Sound decoded = platform::readMonoSound(coded.path(), RATE);
    decoded.resize(sound.size());
    return decoded;
}

}  // namespace sim
