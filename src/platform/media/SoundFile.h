#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace platform {

/// Reads the sound of a local file in any common format, from start to end, at its own rate and channel count.
/// Whatever goes wrong is a std::runtime_error whose message names the file.
class SoundFile {
public:
    explicit SoundFile(const std::filesystem::path& path);
    SoundFile(SoundFile&&) noexcept;
    SoundFile& operator=(SoundFile&&) noexcept;
    ~SoundFile();

    int rate() const;
    int channels() const;
    /// Bits of each stored sample; 0 for a format that has no such thing.
    int bitsPerSample() const;

    /// The next few milliseconds, interleaved, full scale being 1 and every value finite. Empty at the end.
    std::vector<float> read();

private:
    struct Decoder;
    std::unique_ptr<Decoder> _decoder;
};

/// The mean of the channels of interleaved sound.
std::vector<float> mixToMono(std::span<const float> samples, int channels);

/// The whole sound of a file as one channel at `rate`.
std::vector<float> readMonoSound(const std::filesystem::path& path, int rate);

}  // namespace platform
