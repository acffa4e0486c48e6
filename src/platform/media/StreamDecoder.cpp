#include "platform/media/StreamDecoder.h"

#include <fmt/format.h>

#include <stdexcept>

namespace platform {

StreamDecoder::StreamDecoder(const std::filesystem::path& path, AVMediaType type, const char* container) : _path(path) {
    AVDictionary* options = nullptr;
    ffmpeg().av_dict_set(&options, "export_xmp", "1", 0);
    AVFormatContext* opened = nullptr;
    // The prefix keeps a name with a colon in it from being taken for an address.
    const int result = ffmpeg().avformat_open_input(
        &opened, ("file:" + path.string()).c_str(),
        container != nullptr ? ffmpeg().av_find_input_format(container) : nullptr, &options);
    ffmpeg().av_dict_free(&options);
    check(result);
    _format.reset(opened);
    check(ffmpeg().avformat_find_stream_info(opened, nullptr));

    const AVCodec* kind = nullptr;
    _stream = check(ffmpeg().av_find_best_stream(opened, type, -1, -1, &kind, 0));
    _codec.reset(ffmpeg().avcodec_alloc_context3(kind));
    check(ffmpeg().avcodec_parameters_to_context(_codec.get(), stream().codecpar));
    check(ffmpeg().avcodec_open2(_codec.get(), kind, nullptr));
}

const AVFrame* StreamDecoder::nextFrame() {
    int result = 0;
    while ((result = ffmpeg().avcodec_receive_frame(_codec.get(), _frame.get())) == AVERROR(EAGAIN)) {
        feed();
    }
    if (result == AVERROR_EOF) {
        return nullptr;
    }
    check(result);
    return _frame.get();
}

void StreamDecoder::feed() {
    const int result = ffmpeg().av_read_frame(_format.get(), _packet.get());
    if (result == AVERROR_EOF) {
        check(ffmpeg().avcodec_send_packet(_codec.get(), nullptr));
        return;
    }
    check(result);
    const int sent = _packet->stream_index == _stream ? ffmpeg().avcodec_send_packet(_codec.get(), _packet.get()) : 0;
    ffmpeg().av_packet_unref(_packet.get());
    // A damaged packet, such as the last of a file cut short, costs only its own frame.
    check(sent == AVERROR_INVALIDDATA ? 0 : sent);
}

void StreamDecoder::fail(std::string_view reason) const {
    throw std::runtime_error(fmt::format("cannot read {}: {}", _path.string(), reason));
}

int StreamDecoder::check(int result) const {
    if (result < 0) {
        char reason[AV_ERROR_MAX_STRING_SIZE];
        ffmpeg().av_strerror(result, reason, sizeof reason);
        fail(reason);
    }
    return result;
}

}  // namespace platform
