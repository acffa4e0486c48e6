/*
 * Plays a file as if live. `read` decodes until it has enough samples, pads with silence once the
 * file has ended, and moves the position on. The microphone built on it asks for as many samples
 * as the device's uptime has advanced since its last read.
 */
#include "platform/media/SoundFeed.h"

#include <cmath>

namespace platform {
namespace {

std::size_t samplesSoFar(const Device& device) {
    return static_cast<std::size_t>(std::llround(device.uptime().count() * SAMPLE_RATE));
}

// Keeps a reference to the device, which must outlive it.
class FeedMicrophone : public Microphone {
public:
    FeedMicrophone(const std::filesystem::path& file, const Device& device)
        : _feed(file, samplesSoFar(device)), _device(device) {}

    bool read(std::vector<float>& samples) override {
        // The feed's position starts at the uptime of construction, so the difference is what has
        // not been delivered yet.
        _feed.read(samplesSoFar(_device) - _feed.position(), samples);
        return true;
    }

private:
    SoundFeed _feed;
    const Device& _device;
};

}  // namespace

// The rate is applied before the channels, so the skip is a whole number of instants: 48000
// samples into a 44100 Hz stereo file skip 88200 values.
SoundFeed::SoundFeed(const std::filesystem::path& file, std::size_t start)
    : _file(file),
      _resampler(_file.rate(), SAMPLE_RATE),
      _position(start),
      _toSkip(start * _file.rate() / SAMPLE_RATE * _file.channels()) {}

void SoundFeed::read(std::size_t count, std::vector<float>& samples) {
    while (_decoded.size() < count && !_ended) {
        decodeMore();
    }
    // Adds zeros where the file fell short; the maximum keeps samples decoded beyond `count` for
    // the next call.
    _decoded.resize(std::max(_decoded.size(), count));
    const auto end = _decoded.begin() + static_cast<std::ptrdiff_t>(count);
    samples.insert(samples.end(), _decoded.begin(), end);
    _decoded.erase(_decoded.begin(), end);
    _position += count;
}

void SoundFeed::decodeMore() {
    try {
        const std::vector<float> piece = _file.read();
        _ended = piece.empty();
        // With 3000 left to skip, a piece of 2048 is dropped whole and the next one loses 952.
        const auto wanted = std::span(piece).subspan(std::min(_toSkip, piece.size()));
        _toSkip -= piece.size() - wanted.size();
        const auto converted = _ended ? _resampler.flush() : _resampler.convert(mixToMono(wanted, _file.channels()));
        _decoded.insert(_decoded.end(), converted.begin(), converted.end());
    } catch (const std::runtime_error&) {
        // Samples decoded earlier are still delivered before the silence.
        _ended = true;
    }
}

std::unique_ptr<Microphone> microphoneHearing(const std::filesystem::path& file, const Device& device) {
    return std::make_unique<FeedMicrophone>(file, device);
}

}  // namespace platform
