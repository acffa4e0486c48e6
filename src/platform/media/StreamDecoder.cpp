#include "platform/media/StreamDecoder.h"

#include <fmt/format.h>

#include <stdexcept>

namespace platform {

StreamDecoder::StreamDecoder(const std::filesystem::path& path, AVMediaType type, const char* container) : _path(path) {
    [[maybe_unused]] static const bool silenced = (av_log_set_level(AV_LOG_QUIET), true);

    AVDictionary* options = nullptr;
    av_dict_set(&options, "export_xmp", "1", 0);
    AVFormatContext* opened = nullptr;
    // The prefix keeps a name with a colon in it from being taken for an address.
    const int result = avformat_open_input(&opened, ("file:" + path.string()).c_str(),
                                           container != nullptr ? av_find_input_format(container) : nullptr, &options);
    av_dict_free(&options);
    check(result);
    _format.reset(opened);
    check(avformat_find_stream_info(opened, nullptr));

    const AVCodec* kind = nullptr;
    _stream = check(av_find_best_stream(opened, type, -1, -1, &kind, 0));
    _codec.reset(avcodec_alloc_context3(kind));
    check(avcodec_parameters_to_context(_codec.get(), stream().codecpar));
    check(avcodec_open2(_codec.get(), kind, nullptr));
}

const AVFrame* StreamDecoder::nextFrame() {
    int result = 0;
    while ((result = avcodec_receive_frame(_codec.get(), _frame.get())) == AVERROR(EAGAIN)) {
        feed();
    }
    if (result == AVERROR_EOF) {
        return nullptr;
    }
    check(result);
    return _frame.get();
}

void StreamDecoder::feed() {
    const int result = av_read_frame(_format.get(), _packet.get());
    if (result == AVERROR_EOF) {
        check(avcodec_send_packet(_codec.get(), nullptr));
        return;
    }
    check(result);
    const int sent = _packet->stream_index == _stream ? avcodec_send_packet(_codec.get(), _packet.get()) : 0;
    av_packet_unref(_packet.get());
    // A damaged packet, such as the last of a file cut short, costs only its own frame.
    check(sent == AVERROR_INVALIDDATA ? 0 : sent);
}

void StreamDecoder::fail(std::string_view reason) const {
    throw std::runtime_error(fmt::format("cannot read {}: {}", _path.string(), reason));
}

int StreamDecoder::check(int result) const {
    if (result < 0) {
        char reason[AV_ERROR_MAX_STRING_SIZE];
        fail(av_make_error_string(reason, sizeof reason, result));
    }
    return result;
}

}  // namespace platform
