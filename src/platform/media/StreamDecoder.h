#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace platform {

template <class T, void (*FREE)(T**)>
struct FreeThroughPointer {
    void operator()(T* object) const { FREE(&object); }
};

/// Owns one of FFmpeg's objects.
template <class T, void (*FREE)(T**)>
using Owned = std::unique_ptr<T, FreeThroughPointer<T, FREE>>;

/// Decodes the sound or the pictures of a local file, frame by frame. Whatever goes wrong is a std::runtime_error
/// whose message names the file. For this folder's sources only, as it brings FFmpeg's headers with it.
class StreamDecoder {
public:
    /// With a `container`, a file of any other format is refused.
    StreamDecoder(const std::filesystem::path& path, AVMediaType type, const char* container = nullptr);

    AVFormatContext& format() const { return *_format; }
    AVStream& stream() const { return *_format->streams[_stream]; }
    AVCodecContext& codec() const { return *_codec; }

    /// Valid until the next call; null at the end.
    const AVFrame* nextFrame();

    [[noreturn]] void fail(std::string_view reason) const;

    /// Passes on the result of an FFmpeg call that has succeeded.
    int check(int result) const;

private:
    void feed();

    std::filesystem::path _path;
    Owned<AVFormatContext, avformat_close_input> _format;
    Owned<AVCodecContext, avcodec_free_context> _codec;
    Owned<AVPacket, av_packet_free> _packet{av_packet_alloc()};
    Owned<AVFrame, av_frame_free> _frame{av_frame_alloc()};
    int _stream = 0;
};

}  // namespace platform
