/*
 * Both codec paths share one trip through scratch files and ffmpeg, after which the sound is read
 * back as mono at INPUT_RATE. The AAC path then only fits the length, while the MP3 path finds the
 * shift by cross-correlation, moves the sound back by it and scales it. Either returns as many
 * samples as it was given.
 */
#include "sim/Codecs.h"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>

#include "platform/detector/receiver/Transforms.h"
#include "platform/media/SoundFile.h"
#include "sim/Scratch.h"

namespace sim {

namespace {

/// `sound` coded at 128 kbit/s by ffmpeg's `codec` into a file ending in `extension`, and decoded.
Sound roundTrip(const Sound& sound, const char* extension, const char* codec) {
    const ScratchFile raw("raw");
    const ScratchFile coded(extension);
    writeRaw(raw.path(), sound);
    run(fmt::format("ffmpeg -v error -nostdin -y -f f32le -ar {} -i '{}' -ac 2 -c:a {} -b:a 128k '{}'", INPUT_RATE,
                    raw.path(), codec, coded.path()));
    return platform::readMonoSound(coded.path(), INPUT_RATE);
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
    // A piece fills at most half of the block, 524288 samples, and the rest stays zero, so the
    // circular correlation does not wrap one end of the sound onto the other at the lags searched.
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
        // Negative lags lie at the end of the inverse transform: lag -3 is read at 1048573.
        const auto at = [&](std::ptrdiff_t l) { return correlation[(l + SIZE) % SIZE]; };
        // Only a strictly greater value replaces the best, so a correlation of all zeros leaves
        // the delay at 0.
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
    // If the sound came back at half its level, `cross` is 0.5 and `own` 0.25 of the original's
    // energy, which gives a gain of 2. Silence keeps 1 rather than divide by zero.
    const double gain = own > 0 ? cross / own : 1;
    std::ranges::for_each(aligned, [&](float& sample) { sample = static_cast<float>(sample * gain); });
    return aligned;
}

}  // namespace sim
