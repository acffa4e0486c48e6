#pragma once

#include <array>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace platform {

/// The functions of FFmpeg that we call. Its libraries bring a hundred others with them, and loading those takes as
/// long as all the rest of the app's start, so they are not linked but loaded when a file is first decoded.
class FFmpeg {
    using Libraries = std::array<void*, 3>;

    static Libraries load();
    void* find(const char* name) const;

    Libraries _libraries = load();

public:
    FFmpeg() { av_log_set_level(AV_LOG_QUIET); }

#define FFMPEG_FUNCTION(name) decltype(&::name) const name = reinterpret_cast<decltype(&::name)>(find(#name))
    FFMPEG_FUNCTION(av_channel_layout_default);
    FFMPEG_FUNCTION(av_dict_free);
    FFMPEG_FUNCTION(av_dict_get);
    FFMPEG_FUNCTION(av_dict_set);
    FFMPEG_FUNCTION(av_find_best_stream);
    FFMPEG_FUNCTION(av_find_input_format);
    FFMPEG_FUNCTION(av_frame_alloc);
    FFMPEG_FUNCTION(av_frame_free);
    FFMPEG_FUNCTION(av_get_bits_per_sample);
    FFMPEG_FUNCTION(av_guess_frame_rate);
    FFMPEG_FUNCTION(av_log_set_level);
    FFMPEG_FUNCTION(av_opt_set_int);
    FFMPEG_FUNCTION(av_packet_alloc);
    FFMPEG_FUNCTION(av_packet_free);
    FFMPEG_FUNCTION(av_packet_unref);
    FFMPEG_FUNCTION(av_read_frame);
    FFMPEG_FUNCTION(av_strerror);
    FFMPEG_FUNCTION(avcodec_alloc_context3);
    FFMPEG_FUNCTION(avcodec_free_context);
    FFMPEG_FUNCTION(avcodec_open2);
    FFMPEG_FUNCTION(avcodec_parameters_to_context);
    FFMPEG_FUNCTION(avcodec_receive_frame);
    FFMPEG_FUNCTION(avcodec_send_packet);
    FFMPEG_FUNCTION(avformat_close_input);
    FFMPEG_FUNCTION(avformat_find_stream_info);
    FFMPEG_FUNCTION(avformat_open_input);
    FFMPEG_FUNCTION(swr_alloc_set_opts2);
    FFMPEG_FUNCTION(swr_convert);
    FFMPEG_FUNCTION(swr_free);
    FFMPEG_FUNCTION(swr_get_out_samples);
    FFMPEG_FUNCTION(swr_init);
    FFMPEG_FUNCTION(sws_freeContext);
    FFMPEG_FUNCTION(sws_getCachedContext);
    FFMPEG_FUNCTION(sws_getCoefficients);
    FFMPEG_FUNCTION(sws_scale);
    FFMPEG_FUNCTION(sws_scale_frame);
    FFMPEG_FUNCTION(sws_setColorspaceDetails);
#undef FFMPEG_FUNCTION
};

/// Safe on any thread. Throws `std::runtime_error` when the libraries are not installed.
const FFmpeg& ffmpeg();

template <auto FREE>
struct FreeThroughPointer {
    void operator()(auto* object) const { (ffmpeg().*FREE)(&object); }
};

/// Owns one of FFmpeg's objects.
template <class T, auto FREE>
using Owned = std::unique_ptr<T, FreeThroughPointer<FREE>>;

}  // namespace platform
