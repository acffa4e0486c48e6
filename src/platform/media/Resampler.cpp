/*
 * Wraps FFmpeg's converter for mono float sound. `convert` and `flush` both go through `run`,
 * which treats a null input as the end of the sound, and the context carries the filter's state
 * from one piece to the next. `resample` feeds a whole sound through in pieces and then flushes
 * it.
 */
#include "platform/media/Resampler.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "platform/media/FFmpeg.h"

namespace platform {

void Resampler::Free::operator()(SwrContext* context) const {
    ffmpeg().swr_free(&context);
}

Resampler::Resampler(int fromRate, int toRate) {
    AVChannelLayout mono;
    ffmpeg().av_channel_layout_default(&mono, 1);
    SwrContext* context = nullptr;
    ffmpeg().swr_alloc_set_opts2(&context, &mono, AV_SAMPLE_FMT_FLT, toRate, &mono, AV_SAMPLE_FMT_FLT, fromRate, 0,
                                 nullptr);
    // Owned before the checks below, so that a throw frees it.
    _context.reset(context);
    // Three times the usual length, to keep the top twentieth of the band and let nothing past it.
    constexpr int FILTER_TAPS = 96;
    if (!_context || ffmpeg().av_opt_set_int(context, "filter_size", FILTER_TAPS, 0) < 0 ||
        ffmpeg().swr_init(context) < 0) {
        throw std::runtime_error(fmt::format("cannot convert sound from {} Hz to {} Hz", fromRate, toRate));
    }
}

std::vector<float> Resampler::convert(std::span<const float> samples) {
    // An empty span may have a null pointer, which `run` would pass on as the end of the sound.
    return samples.empty() ? std::vector<float>() : run(samples.data(), static_cast<int>(samples.size()));
}

std::vector<float> Resampler::flush() {
    return run(nullptr, 0);
}

std::vector<float> Resampler::run(const float* samples, int count) {
    // The estimate is an upper bound, or negative on an error; at least one element keeps the
    // output pointer from being null.
    std::vector<float> result(std::max(ffmpeg().swr_get_out_samples(_context.get(), count), 1));
    auto* out = reinterpret_cast<uint8_t*>(result.data());
    const auto* in = reinterpret_cast<const uint8_t*>(samples);
    const int made =
        ffmpeg().swr_convert(_context.get(), &out, static_cast<int>(result.size()), samples ? &in : nullptr, count);
    // Cuts the buffer to what was really made; a failed conversion gives an empty result.
    result.resize(std::max(made, 0));
    return result;
}

std::vector<float> resample(std::span<const float> samples, int fromRate, int toRate) {
    constexpr std::size_t PIECE = 1 << 16;
    Resampler resampler(fromRate, toRate);
    std::vector<float> result;
    // Multiplies before it divides, to keep the fraction: 44100 samples from 44100 to 48000 Hz
    // reserve 48001.
    result.reserve(samples.size() * toRate / fromRate + 1);
    const auto append = [&](const std::vector<float>& piece) {
        result.insert(result.end(), piece.begin(), piece.end());
    };
    // Pieces keep each count well within `int`: 100000 samples go as 65536 and 34464.
    for (std::size_t at = 0; at < samples.size(); at += PIECE) {
        append(resampler.convert(samples.subspan(at, std::min(PIECE, samples.size() - at))));
    }
    // Without this, the samples that the filter still holds would be missing from the end.
    append(resampler.flush());
    return result;
}

}  // namespace platform
