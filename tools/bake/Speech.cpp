/*
 * Speaks a line with espeak-ng, then has sox convert the result to raw floats at the baker's
 * sample rate.
 */
#include "Speech.h"

#include <cstring>

#include "Process.h"
#include "Support.h"

namespace bake {

Speaker speakerOf(pugi::xml_node element) {
    return {.voice = element.attribute("voice").as_string("en-gb"),
            .speed = element.attribute("speed").as_int(150),
            .pitch = element.attribute("pitch").as_int(55)};
}

Samples speak(const std::string& text, const Speaker& speaker) {
    // After "--", a text that starts with a dash is spoken and not read as an option.
    Process espeak({"espeak-ng", "--stdout", "-z", "-v", speaker.voice, "-s", std::to_string(speaker.speed), "-p",
                    std::to_string(speaker.pitch), "--", text});
    const TemporaryFile speech(".wav", espeak.finish());
    // A WAV header written to a pipe cannot be given its length afterwards, so sox reads to the
    // end instead.
    Process resampler(
        {"sox", "-V1", "--ignore-length", speech.path(), "-r", std::to_string(SOUND_RATE), "-t", "f32", "-"});
    const std::string bytes = resampler.finish();
    Samples sound(bytes.size() / sizeof(float));
    std::memcpy(sound.data(), bytes.data(), sound.size() * sizeof(float));
    return sound;
}

}  // namespace bake
