/*
 * Inverse transforms through a kiss_fft plan made once per object, and a moving average of bin
 * power.
 */
#include "platform/detector/receiver/Transforms.h"

#include <kiss_fft.h>

#include <algorithm>
#include <numeric>

namespace platform::mark {

// The 1 selects the inverse direction, which kiss_fft leaves unscaled: a lone bin of 1 gives
// samples of magnitude 1.
AnalyticFft::AnalyticFft(int size) : _size(size), _plan(kiss_fft_alloc(size, 1, nullptr, nullptr)) {}

std::vector<Complex> AnalyticFft::inverse(Spectrum spectrum) {
    // Zeroes the bins past those given, so a half spectrum gives an analytic signal; a full-length
    // one keeps its upper half.
    spectrum.resize(_size);
    std::vector<Complex> signal(_size);
    kiss_fft(_plan.get(), reinterpret_cast<const kiss_fft_cpx*>(spectrum.data()),
             reinterpret_cast<kiss_fft_cpx*>(signal.data()));
    return signal;
}

std::vector<float> smoothedPower(std::span<const Complex> spectrum, int reach) {
    // The zeros at both ends count in the mean: with a reach of 1, powers 3, 3, 3 give 2, 3, 2.
    std::vector<float> padded(spectrum.size() + 2 * reach);
    std::ranges::transform(spectrum, padded.begin() + reach, [](Complex bin) { return std::norm(bin); });
    std::vector<float> mean(spectrum.size());
    const int width = 2 * reach + 1;
    for (int bin = 0; bin < std::ssize(mean); ++bin) {
        mean[bin] = std::reduce(padded.begin() + bin, padded.begin() + bin + width) / static_cast<float>(width);
    }
    return mean;
}

}  // namespace platform::mark
