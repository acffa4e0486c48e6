/*
 * Holds sounds as 16-bit samples and plays them through channels that the mixer pulls from. `play`
 * makes a channel and gives it to the mixer, which calls its `mixInto` on the device's thread
 * until `isOver`. The loop steers a channel through its atomic transform and stop flag, and the
 * gains follow these gradually.
 */
#include "platform/media/Sound.h"

#include <algorithm>
#include <cmath>

#include "platform/media/Mixer.h"
#include "platform/media/SoundFile.h"

namespace platform {
namespace {

// Embedded samples are played as they are, with no conversion of their rate.
static_assert(EmbeddedSound::RATE == SAMPLE_RATE);

constexpr float FULL_SCALE = 32767;

/// A gain moves by at most this from one sample to the next: a jump would be heard as a click.
constexpr float GAIN_STEP = 1 / (0.004F * SAMPLE_RATE);

/// `side` is -1 for the left and 1 for the right.
float gainOf(SoundTransform transform, float side) {
    // Panning only turns the far side down: volume 0.8 and pan 0.5 give 0.4 on the left and 0.8 on
    // the right.
    const float gain = std::clamp(transform.volume, 0.0F, 1.0F) * std::clamp(1 + side * transform.pan, 0.0F, 1.0F);
    // `std::clamp` lets NaN through, and it would end up in the output.
    return std::isnan(gain) ? 0 : gain;
}

// At 48000 Hz a step is 1/192, so the way from 0 to 1 takes 192 samples, or 4 ms. Within one step
// of the target it returns the target itself, so a fade ends at exactly 0.
float towards(float gain, float target) {
    return std::clamp(target, gain - GAIN_STEP, gain + GAIN_STEP);
}

Seconds durationOf(std::size_t samples) {
    return Seconds(static_cast<double>(samples) / SAMPLE_RATE);
}

}  // namespace

Sound Sound::fromFile(const std::filesystem::path& file) {
    const std::vector<float> decoded = readMonoSound(file, SAMPLE_RATE);
    auto samples = std::make_shared<std::vector<std::int16_t>>(decoded.size());
    std::ranges::transform(decoded, samples->begin(), [](float sample) {
        return static_cast<std::int16_t>(std::clamp(sample, -1.0F, 1.0F) * FULL_SCALE);
    });
    Sound sound;
    // The span points into the vector, which `_storage` keeps alive for all copies; moving the
    // pointer does not move the samples.
    sound._samples = *samples;
    sound._storage = std::move(samples);
    return sound;
}

Seconds Sound::length() const {
    return durationOf(_samples.size());
}

Ref<SoundChannel> Sound::play(Seconds from, SoundTransform transform) const {
    if (!_name.empty()) {
        device().observe("sound", _name);
    }
    auto channel = make<SoundChannel>(*this, from, transform);
    Mixer::inst().add(channel);
    return channel;
}

// The gains begin at their targets, so a sound starts at full strength without a fade. A start
// outside the sound is moved to its nearer end.
SoundChannel::SoundChannel(Sound sound, Seconds from, SoundTransform transform)
    : _sound(std::move(sound)),
      _next(std::llround(std::clamp(from, Seconds{0}, _sound.length()).count() * SAMPLE_RATE)),
      _transform(transform),
      _leftGain(gainOf(transform, -1)),
      _rightGain(gainOf(transform, 1)) {}

Seconds SoundChannel::position() const {
    return _stopped ? _stopPosition : durationOf(_next);
}

void SoundChannel::stop() {
    // Read before the flag is set, since `position` then answers with `_stopPosition`. A second
    // `stop` therefore changes nothing.
    _stopPosition = position();
    _stopped = true;
}

void SoundChannel::mixInto(std::span<float> stereo) {
    // A stopped channel goes on playing towards silence instead of being cut off.
    const SoundTransform transform = _stopped ? SoundTransform{.volume = 0} : _transform.load();
    const float left = gainOf(transform, -1);
    const float right = gainOf(transform, 1);
    const auto rest = _sound.samples().subspan(_next);
    // Each sample fills a left and a right value, so a buffer of 512 floats takes 256 samples.
    const std::size_t count = std::min(rest.size(), stereo.size() / 2);
    for (std::size_t i = 0; i < count; ++i) {
        _leftGain = towards(_leftGain, left);
        _rightGain = towards(_rightGain, right);
        const float sample = static_cast<float>(rest[i]) / FULL_SCALE;
        stereo[2 * i] += sample * _leftGain;
        stereo[2 * i + 1] += sample * _rightGain;
    }
    _next += count;
}

bool SoundChannel::isOver() const {
    // After a stop the channel stays in the mixer until both gains have reached 0.
    return _next >= _sound.samples().size() || (_stopped && _leftGain == 0 && _rightGain == 0);
}

}  // namespace platform
