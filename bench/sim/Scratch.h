#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "sim/Signals.h"

/// What the bench's makers of sound share: other programs, and the files they read and write.
namespace sim {

/// A file in the temporary folder, of this thread's own, removed when it goes.
class ScratchFile {
public:
    explicit ScratchFile(std::string_view extension);
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    ~ScratchFile();

    const std::string& path() const { return _path; }

private:
    std::string _path;
};

/// Runs a shell command, and throws std::runtime_error if it fails.
void run(const std::string& command);

/// The samples as they are in memory, 32-bit floats.
void writeRaw(const std::string& path, const Sound& sound);
/// A sound as a WAV file of one channel at INPUT_RATE, 16 bits a sample, through the marking tool's writer.
void writeWav(const std::filesystem::path& path, Sound sound);

}  // namespace sim
