#pragma once

#include <mutex>
#include <optional>

#include "platform/desktop/Window.h"
#include "platform/media/SoundFeed.h"

namespace platform {

/// The desktop's sound output. Without a sound device it is silent, and its source still plays at the clock's pace.
class Loudspeaker {
public:
    /// `programme`, unless empty, is a sound file to play under the source from the start of the clock.
    explicit Loudspeaker(const std::filesystem::path& programme);
    ~Loudspeaker();

    void setSource(SoundSource* source);

    /// Call it on every frame. The first call opens the sound device.
    void update(Seconds uptime);

private:
    void open();
    void fill(std::span<float> samples);

    std::optional<SdlSubsystem> _audio;
    std::uint32_t _device = 0;
    std::size_t _framesPlayed = 0;
    std::mutex _mutex;
    SoundSource* _source = nullptr;
    std::optional<SoundFeed> _programme;
    std::vector<float> _programmeSamples;
};

/// The default microphone, or null when it cannot be opened.
std::unique_ptr<Microphone> openDefaultMicrophone();

}  // namespace platform
