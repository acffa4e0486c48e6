#include "platform/media/SoundFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

#include "platform/media/Resampler.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

namespace platform {

struct SoundFile::Decoder {
    Decoder() = default;
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    ~Decoder() {
        swr_free(&converter);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    [[noreturn]] void fail(std::string_view reason) const {
        throw std::runtime_error(fmt::format("cannot read {}: {}", name, reason));
    }

    int check(int result) const {
        if (result < 0) {
            char reason[AV_ERROR_MAX_STRING_SIZE];
            fail(av_make_error_string(reason, sizeof reason, result));
        }
        return result;
    }

    void open() {
        av_log_set_level(AV_LOG_QUIET);
        // The prefix keeps a name with a colon in it from being taken for an address.
        check(avformat_open_input(&format, ("file:" + name).c_str(), nullptr, nullptr));
        check(avformat_find_stream_info(format, nullptr));
        const AVCodec* kind = nullptr;
        stream = check(av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &kind, 0));
        codec = avcodec_alloc_context3(kind);
        check(avcodec_parameters_to_context(codec, format->streams[stream]->codecpar));
        check(avcodec_open2(codec, kind, nullptr));
        rate = codec->sample_rate;
        channels = codec->ch_layout.nb_channels;
        sampleFormat = codec->sample_fmt;
        check(swr_alloc_set_opts2(&converter, &codec->ch_layout, AV_SAMPLE_FMT_FLT, rate, &codec->ch_layout,
                                  sampleFormat, rate, 0, nullptr));
        check(swr_init(converter));
    }

    void feed() {
        const int result = av_read_frame(format, packet);
        if (result == AVERROR_EOF) {
            check(avcodec_send_packet(codec, nullptr));
            return;
        }
        check(result);
        const int sent = packet->stream_index == stream ? avcodec_send_packet(codec, packet) : 0;
        av_packet_unref(packet);
        // A damaged packet, such as the last of a file cut short, costs only its own sound.
        check(sent == AVERROR_INVALIDDATA ? 0 : sent);
    }

    bool nextFrame() {
        int result = 0;
        while ((result = avcodec_receive_frame(codec, frame)) == AVERROR(EAGAIN)) {
            feed();
        }
        return result != AVERROR_EOF && check(result) >= 0;
    }

    std::vector<float> samples() {
        if (frame->format != sampleFormat || frame->ch_layout.nb_channels != channels || frame->sample_rate != rate) {
            fail("the format of its sound changes midway");
        }
        std::vector<float> result(static_cast<std::size_t>(frame->nb_samples) * channels);
        auto* out = reinterpret_cast<uint8_t*>(result.data());
        check(swr_convert(converter, &out, frame->nb_samples, const_cast<const uint8_t**>(frame->extended_data),
                          frame->nb_samples));
        std::ranges::replace_if(
            result, [](float sample) { return !std::isfinite(sample); }, 0.0f);
        return result;
    }

    std::string name;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* converter = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    AVSampleFormat sampleFormat = AV_SAMPLE_FMT_NONE;
    int stream = 0;
    int rate = 0;
    int channels = 0;
};

SoundFile::SoundFile(const std::filesystem::path& path) : _decoder(std::make_unique<Decoder>()) {
    _decoder->name = path.string();
    _decoder->open();
}

SoundFile::SoundFile(SoundFile&&) noexcept = default;
SoundFile& SoundFile::operator=(SoundFile&&) noexcept = default;
SoundFile::~SoundFile() = default;

int SoundFile::rate() const {
    return _decoder->rate;
}

int SoundFile::channels() const {
    return _decoder->channels;
}

int SoundFile::bitsPerSample() const {
    return std::max(_decoder->codec->bits_per_raw_sample, av_get_bits_per_sample(_decoder->codec->codec_id));
}

std::vector<float> SoundFile::read() {
    return _decoder->nextFrame() ? _decoder->samples() : std::vector<float>();
}

std::vector<float> mixToMono(std::span<const float> samples, int channels) {
    std::vector<float> mono(samples.size() / channels);
    for (std::size_t i = 0; i < mono.size(); ++i) {
        const auto instant = samples.subspan(i * channels, channels);
        mono[i] = std::accumulate(instant.begin(), instant.end(), 0.0f) / static_cast<float>(channels);
    }
    return mono;
}

std::vector<float> readMonoSound(const std::filesystem::path& path, int rate) {
    SoundFile file(path);
    std::vector<float> mono;
    for (auto piece = file.read(); !piece.empty(); piece = file.read()) {
        piece = mixToMono(piece, file.channels());
        mono.insert(mono.end(), piece.begin(), piece.end());
    }
    return file.rate() == rate ? mono : resample(mono, file.rate(), rate);
}

}  // namespace platform
