#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/media/FFmpeg.h"

namespace platform {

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
    Owned<AVFormatContext, &FFmpeg::avformat_close_input> _format;
    Owned<AVCodecContext, &FFmpeg::avcodec_free_context> _codec;
    Owned<AVPacket, &FFmpeg::av_packet_free> _packet{ffmpeg().av_packet_alloc()};
    Owned<AVFrame, &FFmpeg::av_frame_free> _frame{ffmpeg().av_frame_alloc()};
    int _stream = 0;
};

}  // namespace platform
