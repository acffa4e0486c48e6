#pragma once

#include <memory>
#include <span>
#include <vector>

struct SwrContext;

namespace platform {

/// Changes the rate of one channel of sound, piece by piece, without shifting it in time.
class Resampler {
public:
    /// Throws std::runtime_error for rates that cannot be converted.
    Resampler(int fromRate, int toRate);

    /// The sound that `samples` complete. The filter holds a few back until the next call, or `flush`.
    std::vector<float> convert(std::span<const float> samples);
    std::vector<float> flush();

private:
    std::vector<float> run(const float* samples, int count);

    struct Free {
        void operator()(SwrContext* context) const;
    };
    std::unique_ptr<SwrContext, Free> _context;
};

/// The whole of one channel at another rate.
std::vector<float> resample(std::span<const float> samples, int fromRate, int toRate);

}  // namespace platform
