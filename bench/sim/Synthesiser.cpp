/*
 * Makes music and speech with fluidsynth and espeak-ng. Music is composed as scale degrees, turned
 * into keys by `inScale`, written as a MIDI file and rendered to a WAV file that is read back;
 * speech goes from random sentences to WAV files directly. Both pass through scratch files and are
 * cut to an exact length. A program that fails makes `run` throw.
 */
#include "sim/Synthesiser.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>

#include "platform/media/SoundFile.h"
#include "sim/MidiFile.h"
#include "sim/Scratch.h"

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

/// A Debian package that `bench/run detector` installs.
const std::filesystem::path SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

// The two scratch files can live side by side because their extensions differ.
Sound render(int program, const std::vector<Note>& notes) {
    const ScratchFile midi("mid");
    const ScratchFile wav("wav");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before fluidsynth opens it.
    std::ofstream(midi.path(), std::ios::binary) << midiFile(program, notes);
    run(fmt::format("fluidsynth -q -n -i -g 0.6 -r {} -F '{}' '{}' '{}' > /dev/null", INPUT_RATE, wav.path(),
                    SOUNDFONT.string(), midi.path()));
    return platform::readMonoSound(wav.path(), INPUT_RATE);
}

constexpr std::array MAJOR = {0, 2, 4, 5, 7, 9, 11};

int inScale(int tonic, int degree) {
    // Division rounds towards zero, so negative degrees are shifted by 6 to round down. Degree -3
    // gives octave -1 and index 4: on tonic 60 that is 60 - 12 + 7 = 55.
    const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    return tonic + 12 * octave + MAJOR[degree - 7 * octave];
}

/// A slow tune that moves mostly by step, with held chords under it where `chords`.
std::vector<Note> slowTune(double seconds, int tonic, bool chords, Dice& dice) {
    std::vector<Note> notes;
    int degree = 0;
    for (double time = 0; time < seconds;) {
        const double length = std::array{1.0, 1.5, 2.0, 3.0}[dice() % 4];
        // Moves by -2 to 2 steps, and the clamp keeps the tune from wandering out of its range.
        degree = std::clamp(degree + static_cast<int>(dice() % 5) - 2, -3, 9);
        notes.push_back({time, length * 0.97, inScale(tonic, degree), 70 + static_cast<int>(dice() % 30)});
        if (chords && dice() % 2 == 0) {
            // Seven to nine steps under the tune, so even the top of the chord, root + 4, stays at
            // least three steps below it.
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
    // Each note lasts 3 seconds but the next comes after 0.7 to 3, so notes ring into one another.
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

}  // namespace

// The voices play in turn, not together, each for an equal share: three voices in 180 seconds get
// 60 each.
Sound ensemble(const std::vector<Voice>& voices, double seconds, bool plucked, Dice& dice) {
    const double share = seconds / static_cast<double>(voices.size());
    Sound sound;
    for (const Voice& voice : voices) {
        Sound part = render(voice.program, plucked ? plucks(share, voice.tonic, dice)
                                                   : slowTune(share, voice.tonic, voice.chords, dice));
        // A rendering can outlast its share while notes die away. Cutting or padding it keeps the
        // next voice on time.
        part.resize(samplesIn(share));
        append(sound, part);
    }
    return sound;
}

Sound speech(double seconds, Dice& dice) {
    const auto pick = [&](const auto& choices) { return choices[dice() % choices.size()]; };
    const ScratchFile file("wav");
    Sound sound;
    while (sound.size() < samplesIn(seconds)) {
        // A braced list is evaluated from left to right, so the same dice give the same sentence.
        const std::array words = {pick(VOICES), pick(OPENINGS), pick(PEOPLE), pick(DEEDS), pick(THINGS)};
        // Each sentence overwrites the same file, which is read before the next is spoken. The
        // text stands in double quotes because one phrase holds an apostrophe; new phrases must
        // avoid characters that the shell treats specially there.
        run(fmt::format("espeak-ng -a 70 -s {} -w '{}' -v {} \"{} {} {} {}\"", 140 + dice() % 50, file.path(), words[0],
                        words[1], words[2], words[3], words[4]));
        append(sound, platform::readMonoSound(file.path(), INPUT_RATE));
        sound.resize(sound.size() + samplesIn(between(dice, 0, 0.4)));
    }
    sound.resize(samplesIn(seconds));
    return sound;
}

}  // namespace sim
