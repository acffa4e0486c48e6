#include "platform/media/VideoFile.h"

#include "platform/media/StreamDecoder.h"

namespace platform {
namespace {

/// The longest side that is sure to fit in a texture, in pixels.
constexpr int MAX_SIDE = 2048;

constexpr int BYTES_PER_PIXEL = 4;

/// The widest vector that the scaler writes, in bytes.
constexpr int ROW_ALIGNMENT = 64;

/// A larger picture is reduced; whoever shows it stretches it anyway.
PixelSize fitted(int width, int height) {
    return {std::min(width, MAX_SIDE), std::min(height, MAX_SIDE)};
}

}  // namespace

struct VideoFile::Decoder : StreamDecoder {
    explicit Decoder(const std::filesystem::path& path) : StreamDecoder(path, AVMEDIA_TYPE_VIDEO, "mp4") {}

    Seconds seconds(std::int64_t ticks) const {
        return Seconds(ticks == AV_NOPTS_VALUE ? 0 : static_cast<double>(ticks) * av_q2d(stream().time_base));
    }

    VideoFrame convert(const AVFrame& frame, Seconds time, std::vector<std::uint8_t> spare) {
        const PixelSize size = fitted(frame.width, frame.height);
        scaler.reset(ffmpeg().sws_getCachedContext(scaler.release(), frame.width, frame.height,
                                                   static_cast<AVPixelFormat>(frame.format), size.width, size.height,
                                                   AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!scaler) {
            fail("its pictures cannot be converted");
        }
        const int* colours = ffmpeg().sws_getCoefficients(frame.colorspace);
        constexpr int UNCHANGED = 1 << 16;
        ffmpeg().sws_setColorspaceDetails(scaler.get(), colours, frame.color_range == AVCOL_RANGE_JPEG ? 1 : 0, colours,
                                          1, 0, UNCHANGED, UNCHANGED);

        VideoFrame result{.time = time, .size = size, .pixels = std::move(spare)};
        const int rowBytes = size.width * BYTES_PER_PIXEL;
        // The scaler writes whole vectors, so it writes straight into the picture only if its rows are whole vectors.
        if (rowBytes % ROW_ALIGNMENT == 0) {
            result.pixels.resize(static_cast<std::size_t>(rowBytes) * size.height);
            std::uint8_t* const planes[4] = {result.pixels.data()};
            const int strides[4] = {rowBytes};
            check(ffmpeg().sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, strides));
            return result;
        }
        if (!rgba || PixelSize{rgba->width, rgba->height} != size) {
            rgba.reset(ffmpeg().av_frame_alloc());
        }
        check(ffmpeg().sws_scale_frame(scaler.get(), rgba.get(), &frame));
        result.pixels.clear();
        result.pixels.reserve(static_cast<std::size_t>(rowBytes) * size.height);
        for (std::ptrdiff_t y = 0; y < size.height; ++y) {
            const std::uint8_t* row = rgba->data[0] + y * rgba->linesize[0];
            result.pixels.insert(result.pixels.end(), row, row + rowBytes);
        }
        return result;
    }

    Owned<AVFrame, &FFmpeg::av_frame_free> rgba;
    std::unique_ptr<SwsContext, void (*)(SwsContext*)> scaler{nullptr, ffmpeg().sws_freeContext};
};

VideoFile::VideoFile(const std::filesystem::path& path) : _decoder(std::make_unique<Decoder>(path)) {
    AVFormatContext& format = _decoder->format();
    const double frameRate = av_q2d(ffmpeg().av_guess_frame_rate(&format, &_decoder->stream(), nullptr));
    const AVDictionaryEntry* xmp = ffmpeg().av_dict_get(format.metadata, "xmp", nullptr, 0);
    _description = {.size = {_decoder->codec().width, _decoder->codec().height},
                    .duration = _decoder->seconds(_decoder->stream().duration),
                    .frameTime = frameRate > 0 ? Seconds(1 / frameRate) : FRAME_TIME,
                    .hasSound = ffmpeg().av_find_best_stream(&format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0,
                    .xmp = xmp != nullptr ? xmp->value : ""};
}

VideoFile::~VideoFile() = default;

std::optional<VideoFrame> VideoFile::read(Seconds notBefore, std::vector<std::uint8_t> spare) {
    while (const AVFrame* frame = _decoder->nextFrame()) {
        const Seconds time = _decoder->seconds(frame->best_effort_timestamp);
        if (time + _description.frameTime > notBefore) {
            return _decoder->convert(*frame, time, std::move(spare));
        }
    }
    return std::nullopt;
}

}  // namespace platform
