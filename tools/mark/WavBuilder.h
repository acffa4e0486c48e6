#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace marktool {

/// Puts a WAV file of whole-number samples together in memory.
class WavBuilder {
public:
    /// `bits` is rounded up to 16, 24 or 32. Throws std::runtime_error if the format cannot hold so much sound.
    WavBuilder(int rate, int channels, int bits, std::uint64_t lengthPerChannel);

    /// Takes interleaved samples, and leaves them as the file has them: rounded, and clipped to full scale.
    void append(std::span<float> samples);

    /// The whole file, once all the sound has been appended.
    const std::string& finish();

private:
    void put(std::uint64_t value, int size);

    int _sampleSize;
    std::string _bytes;
};

}  // namespace marktool
