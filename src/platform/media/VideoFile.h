#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Geometry.h"
#include "platform/runtime/Time.h"

namespace platform {

struct VideoFrame {
    /// From the start of the film.
    Seconds time{};
    PixelSize size;
    /// Opaque RGBA, row by row from the top.
    std::vector<std::uint8_t> pixels;
};

/// Reads the pictures of a local MP4 file from start to end. Whatever goes wrong is a std::runtime_error whose message
/// names the file.
class VideoFile {
public:
    struct Description {
        PixelSize size;
        Seconds duration{};
        Seconds frameTime{};
        bool hasSound = false;
        /// Empty in most files.
        std::string xmp;
    };

    explicit VideoFile(const std::filesystem::path& path);
    ~VideoFile();

    const Description& description() const { return _description; }

    /// The next picture, passing over those that are already over at `notBefore`. None at the end. The picture
    /// reuses the memory of `spare`.
    std::optional<VideoFrame> read(Seconds notBefore, std::vector<std::uint8_t> spare = {});

private:
    struct Decoder;

    std::unique_ptr<Decoder> _decoder;
    Description _description;
};

}  // namespace platform
