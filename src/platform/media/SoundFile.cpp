/*
 * Decodes a file frame by frame into interleaved floats. The decoder reads the stream's format
 * once, sets up a converter for it and passes each frame through; an empty piece from `read` marks
 * the end. `readMonoSound` loops until that piece, mixing down as it goes, and changes the rate
 * last.
 */
#include "platform/media/SoundFile.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/media/Resampler.h"
#include "platform/media/StreamDecoder.h"

namespace platform {

// Turns the codec's sample format and layout in memory into interleaved floats. Rate and channels
// stay the same.
struct SoundFile::Decoder : StreamDecoder {
    explicit Decoder(const std::filesystem::path& path) : StreamDecoder(path, AVMEDIA_TYPE_AUDIO) {
        SwrContext* made = nullptr;
        check(ffmpeg().swr_alloc_set_opts2(&made, &codec().ch_layout, AV_SAMPLE_FMT_FLT, rate, &codec().ch_layout,
                                           sampleFormat, rate, 0, nullptr));
        // Owned before `swr_init`, so a failure there still frees the context.
        converter.reset(made);
        check(ffmpeg().swr_init(made));
    }

    std::vector<float> samples(const AVFrame* frame) {
        // The converter was set up for one format, and the result is sized by `channels`, so a
        // frame that differs must not reach it.
        if (frame->format != sampleFormat || frame->ch_layout.nb_channels != channels || frame->sample_rate != rate) {
            fail("the format of its sound changes midway");
        }
        std::vector<float> result(static_cast<std::size_t>(frame->nb_samples) * channels);
        auto* out = reinterpret_cast<uint8_t*>(result.data());
        // With equal rates there is no filter to hold samples back: a stereo frame of 1024 gives
        // its 2048 values at once.
        check(ffmpeg().swr_convert(converter.get(), &out, frame->nb_samples,
                                   const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples));
        // Float files can store NaN or infinity, and one such value would spoil a whole sum or
        // filter window later on.
        std::ranges::replace_if(
            result, [](float sample) { return !std::isfinite(sample); }, 0.0f);
        return result;
    }

    // These are initialised from the opened codec before the constructor's body runs, which relies
    // on them.
    const AVSampleFormat sampleFormat = codec().sample_fmt;
    const int rate = codec().sample_rate;
    const int channels = codec().ch_layout.nb_channels;
    Owned<SwrContext, &FFmpeg::swr_free> converter;
};

SoundFile::SoundFile(const std::filesystem::path& path) : _decoder(std::make_unique<Decoder>(path)) {}

// Defaulted here, where `Decoder` is complete; the header only declares it, and `unique_ptr` needs
// the full type to delete it.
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
    // Either source may be 0 when it does not know, so the larger one counts.
    return std::max(_decoder->codec().bits_per_raw_sample, ffmpeg().av_get_bits_per_sample(_decoder->codec().codec_id));
}

std::vector<float> SoundFile::read() {
    const AVFrame* frame = _decoder->nextFrame();
    return frame != nullptr ? _decoder->samples(frame) : std::vector<float>();
}

// `channels` must not be 0. Values 0.5 and 0.1 of one stereo instant become 0.3, and an incomplete
// instant at the end is dropped.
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
    // Converted in one go after decoding, so the filter runs across the borders of the pieces.
    return file.rate() == rate ? mono : resample(mono, file.rate(), rate);
}

}  // namespace platform
