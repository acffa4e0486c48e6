#pragma once

#include <atomic>
#include <filesystem>

#include "platform/media/EmbeddedSound.h"
#include "platform/runtime/EventDispatcher.h"

namespace platform {

class SoundChannel;

struct SoundTransform {
    /// From 0 to 1.
    float volume = 1;
    /// From -1 (left) to 1 (right).
    float pan = 0;
};

/// One channel of sound in memory. Copies share the samples.
class Sound {
public:
    Sound() = default;
    explicit Sound(const EmbeddedSound& embedded) : _name(embedded.name), _samples(embedded.samples) {}

    /// Decodes the whole of a file, which is work for a `Worker`. Throws std::runtime_error.
    static Sound fromFile(const std::filesystem::path& file);

    std::span<const std::int16_t> samples() const { return _samples; }
    Seconds length() const;

    /// Plays it once, on a new channel. The mixer never runs out of them.
    Ref<SoundChannel> play(Seconds from = {}, SoundTransform transform = {}) const;

private:
    std::string_view _name;
    std::span<const std::int16_t> _samples;
    std::shared_ptr<const void> _storage;
};

/// One playing of a sound. It plays on when its last holder lets go of it.
class SoundChannel : public EventDispatcher {
public:
    /// The sound has played to its end; never sent after `stop`.
    static constexpr std::string_view SOUND_COMPLETE = "soundComplete";

    /// An idle channel, which plays nothing and never ends.
    SoundChannel() = default;
    SoundChannel(Sound sound, Seconds from, SoundTransform transform);

    /// Stays where it was when the channel stopped or ended.
    Seconds position() const;

    SoundTransform transform() const { return _transform; }
    void setTransform(SoundTransform transform) { _transform = transform; }

    void stop();

private:
    friend class Mixer;

    /// On the device's thread, like the gains.
    void mixInto(std::span<float> stereo);
    bool isOver() const;

    Sound _sound;
    std::atomic<std::size_t> _next = 0;
    std::atomic<SoundTransform> _transform;
    std::atomic<bool> _stopped = false;
    Seconds _stopPosition{};
    float _leftGain = 0;
    float _rightGain = 0;
};

}  // namespace platform
