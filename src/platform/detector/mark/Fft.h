#pragma once

#include <complex>
#include <memory>
#include <span>
#include <vector>

struct kiss_fftr_state;

namespace platform::mark {

using Complex = std::complex<float>;
/// The bins of a real signal, from 0 Hz to half its rate.
using Spectrum = std::vector<Complex>;

struct FreePlan {
    void operator()(void* plan) const;
};

/// Transforms of one size between a real signal and its spectrum. There and back multiplies by the size.
class RealFft {
public:
    explicit RealFft(int size);

    Spectrum forward(std::span<const float> signal);
    std::vector<float> inverse(const Spectrum& spectrum);

private:
    int _size;
    std::unique_ptr<kiss_fftr_state, FreePlan> _forward;
    std::unique_ptr<kiss_fftr_state, FreePlan> _inverse;
};

/// Spectra of windows that overlap by half. Left unchanged, they add up to the signal again.
class ShortTimeFft {
public:
    /// The window is root-Hann.
    explicit ShortTimeFft(int size);

    int hop() const { return static_cast<int>(_window.size()) / 2; }

    /// The window that begins at `start`; it may hang over either end of the signal.
    Spectrum analyse(std::span<const float> signal, std::ptrdiff_t start);
    void addTo(std::span<float> signal, std::ptrdiff_t start, const Spectrum& spectrum);

private:
    RealFft _fft;
    std::vector<float> _window;
};

/// Silences every bin before `first` and from `end` on.
void keepBand(Spectrum& spectrum, int first, int end);

}  // namespace platform::mark
