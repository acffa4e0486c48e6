#pragma once

#include <deque>

#include "platform/media/Resampler.h"
#include "platform/media/SoundFile.h"
#include "platform/runtime/Device.h"

namespace platform {

/// A sound file as an endless live feed at the device's rate: mono, decoded as it is needed, and silent after its
/// end or from where it is damaged.
class SoundFeed {
public:
    /// The feed begins `start` samples in. Throws `std::runtime_error`, naming the file, when it cannot be opened.
    explicit SoundFeed(const std::filesystem::path& file, std::size_t start = 0);

    /// Where the next sample lies.
    std::size_t position() const { return _position; }

    /// Appends the next `count` samples.
    void read(std::size_t count, std::vector<float>& samples);

private:
    void decodeMore();

    SoundFile _file;
    Resampler _resampler;
    std::deque<float> _decoded;
    std::size_t _position;
    /// What is left of the way to the start, in the file's own samples: they are not worth converting.
    std::size_t _toSkip;
    bool _ended = false;
};

/// A microphone that hears a sound file which began to play when `device` was opened.
std::unique_ptr<Microphone> microphoneHearing(const std::filesystem::path& file, const Device& device);

}  // namespace platform
