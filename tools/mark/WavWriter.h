#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/runtime/Files.h"

namespace marktool {

/// Writes a WAV file of whole-number samples as they come. The file is the old one until `finish` has succeeded.
/// Whatever goes wrong is a std::runtime_error whose message is meant for the user.
class WavWriter {
public:
    /// `bits` is rounded up to 16, 24 or 32.
    WavWriter(const std::filesystem::path& file, int rate, int channels, int bits);

    /// Whether the format can hold `frames` instants of `channels` samples of `bits` each, rounded as above.
    static bool holds(std::uint64_t frames, int channels, int bits);

    /// Takes interleaved samples, and leaves them as the file has them: rounded, and clipped to full scale. Throws
    /// if the format cannot hold so much sound.
    void append(std::span<float> samples);

    /// Puts the length in the header, and the file in place.
    void finish();

private:
    void put(std::uint64_t value, int size);
    void writeOut();
    void check(std::error_code error) const;

    std::filesystem::path _path;
    platform::FileWriter _file;
    int _sampleSize;
    std::uint64_t _dataSize = 0;
    /// Bytes not yet written.
    std::string _bytes;
};

}  // namespace marktool
