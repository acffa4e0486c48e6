/*
 * Turns a table of XML recipes into finished sounds, either as C++ source to embed or as WAV files
 * to listen to. Both ways start in performAll, which runs perform on the recipes in parallel.
 * There the words of each part become notes on one timeline, then reverb, speech and mastering
 * follow in that order. Whatever a recipe throws is reported with the table's path and the sound's
 * name.
 */
#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <sstream>

#include "Speech.h"

namespace bake {
namespace {

struct Effect {
    std::string name;
    Samples sound;
};

/// Of a pitch such as "C4" (middle C), "F#5" or "Bb3".
double hertz(const std::string& pitch) {
    // A letter's position is its number of semitones above C, with blanks for the black keys. A4
    // is thus 9 + 12 * 4 = 57, and "Bb3" is 11 - 1 + 36 = 46, about 233 Hz.
    constexpr std::string_view SCALE = "C D EF G A B";
    const int accidental = pitch[1] == '#' ? 1 : pitch[1] == 'b' ? -1 : 0;
    const int semitones = int(SCALE.find(pitch[0])) + accidental + 12 * (pitch.back() - '0');
    constexpr int A4 = 57;
    return 440 * std::exp2((semitones - A4) / 12.0);
}

struct PlayedWord {
    Samples sound;
    double seconds = 0;  ///< Until the next word; the sound may ring on for longer.
};

/// One word of a part: a rest ".", or notes joined by "+", each a pitch or a slide "C4>G4"; then perhaps a length in
/// steps, ":3".
PlayedWord playWord(const std::string& word, pugi::xml_node part) {
    static const std::regex WORD(R"(([^:]+)(?::(\d*\.?\d+))?)");
    static const std::regex NOTE(R"(([A-G][#b]?\d)(?:>([A-G][#b]?\d))?)");
    std::smatch fields;
    const bool isWord = std::regex_match(word, fields, WORD);
    // With a step of 0.1, "C4+E4:3" lasts 0.3 seconds, and its notes are held for 0.24 at the
    // default hold. A word that does not match has no groups, so this yields one step and the
    // check below rejects it.
    const double seconds = part.attribute("step").as_double(0.1) * (fields[2].matched ? std::stod(fields[2]) : 1);
    if (!isWord || seconds <= 0) {
        throw std::runtime_error(fmt::format("\"{}\" has no length", word));
    }
    PlayedWord played{.seconds = seconds};
    if (fields[1] == ".") {
        return played;
    }
    std::istringstream chord(fields[1]);
    for (std::string text; std::getline(chord, text, '+');) {
        std::smatch pitches;
        if (!std::regex_match(text, pitches, NOTE)) {
            throw std::runtime_error(fmt::format("\"{}\" is not a note", word));
        }
        const Note note{hertz(pitches[1]), hertz(pitches[pitches[2].matched ? 2 : 1]),
                        seconds * part.attribute("hold").as_double(0.8)};
        mixInto(played.sound, synthesise(part.attribute("voice").value(), note), 0, 1);
    }
    return played;
}

void playPart(pugi::xml_node part, Samples& mix) {
    // A tune is mostly the same few words, and synthesis is slow.
    std::map<std::string, PlayedWord> known;
    double at = part.attribute("at").as_double();
    for (int round = 0; round < part.attribute("times").as_int(1); ++round) {
        std::istringstream words(part.text().get());
        for (std::string word; words >> word;) {
            // The cache lasts for one part, since voice, step and hold are that part's attributes.
            // Gain is applied at each mix instead.
            if (!known.contains(word)) {
                known[word] = playWord(word, part);
            }
            mixInto(mix, known[word].sound, at, part.attribute("gain").as_double(1));
            // Advances by the word's length, not its sound's, so a struck note rings on under the
            // next.
            at += known[word].seconds;
        }
    }
}

std::vector<Effect> performAll(const fs::path& table) {
    const auto document = readXml(table);
    const auto recipes = document.document_element().select_nodes("sound");
    std::vector<Effect> effects(recipes.size());
    // Each job writes only to its own element of a vector already at full size, so no lock is
    // needed and the table's order is kept.
    inParallel(effects.size(), [&](size_t i) {
        Effect& effect = effects[i];
        effect.name = recipes[i].node().attribute("name").value();
        try {
            effect.sound = perform(recipes[i].node());
        } catch (const std::exception& error) {
            fail(table, "sound \"{}\": {}", effect.name, error.what());
        }
        // Mastering returns nothing for a mix without loudness, such as one of rests alone. An
        // empty sound would also become an array without elements, which C++ forbids.
        if (effect.sound.empty()) {
            fail(table, "sound \"{}\" is silent", effect.name);
        }
    });
    return effects;
}

std::vector<int16_t> quantised(const Samples& sound) {
    std::vector<int16_t> samples(sound.size());
    // Mastered samples stay within 0.8, so none exceeds 26214 and the cast cannot overflow.
    std::ranges::transform(sound, samples.begin(), [](float sample) { return int16_t(std::lround(sample * 32767)); });
    return samples;
}

void appendLittleEndian(std::string& bytes, size_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes += char(value >> (8 * i));
    }
}

}  // namespace

Samples perform(pugi::xml_node recipe) {
    Samples mix;
    for (const auto part : recipe.children("part")) {
        playPart(part, mix);
    }
    // Only the parts get reverb; speech is mixed in afterwards and stays dry.
    mix = withReverb(std::move(mix));
    // Speech is much quieter than the voices are; this sets a line a little above a part of gain 1.
    constexpr double SPEECH_GAIN = 5;
    for (const auto line : recipe.children("say")) {
        mixInto(mix, speak(line.text().get(), speakerOf(line)), line.attribute("at").as_double(),
                SPEECH_GAIN * line.attribute("gain").as_double(1));
    }
    // Levels the whole mix, so gains matter only relative to each other: doubling them all changes
    // nothing.
    return mastered(std::move(mix));
}

void bakeSounds(const fs::path& table, Output& output) {
    std::string header = "#pragma once\n#include \"platform/media/EmbeddedSound.h\"\nnamespace qm {\n";
    std::string source = "#include \"sound/EmbeddedSounds.h\"\nnamespace qm {\n";
    source += fmt::format("static_assert(platform::EmbeddedSound::RATE == {});\n", SOUND_RATE);
    for (const auto& [name, sound] : performAll(table)) {
        header += fmt::format("extern const platform::EmbeddedSound {};\n", name);
        source += fmt::format("constexpr std::int16_t {}_DATA[] = {{{}}};\n", name, fmt::join(quantised(sound), ","));
        source += fmt::format("constinit const platform::EmbeddedSound {0}{{\"{0}\", {0}_DATA}};\n", name);
    }
    output.write("EmbeddedSounds.h", header + "}\n");
    output.write("EmbeddedSounds.cpp", source + "}\n");
}

std::string wav(const Samples& sound) {
    const size_t size = sound.size() * sizeof(int16_t);
    std::string bytes = "RIFF";
    // Besides the samples, 36 bytes follow this field: 4 of "WAVE", 24 of format chunk and 8 of
    // data header. One second of sound gives 96000 + 36.
    appendLittleEndian(bytes, size + 36, 4);
    bytes += "WAVEfmt ";
    // The chunk's size; integer samples; one channel; samples and bytes a second; bytes and bits a sample.
    constexpr std::pair<size_t, int> FORMAT[] = {{16, 4}, {1, 2}, {1, 2}, {SOUND_RATE, 4}, {2 * SOUND_RATE, 4},
                                                 {2, 2},  {16, 2}};
    for (const auto& [value, width] : FORMAT) {
        appendLittleEndian(bytes, value, width);
    }
    bytes += "data";
    appendLittleEndian(bytes, size, 4);
    for (const int16_t sample : quantised(sound)) {
        appendLittleEndian(bytes, uint16_t(sample), 2);
    }
    return bytes;
}

void audition(const fs::path& table, Output& output) {
    for (const auto& [name, sound] : performAll(table)) {
        output.write(name + ".wav", wav(sound));
    }
}

}  // namespace bake
