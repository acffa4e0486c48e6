/*
 * Owns kiss_fftr plans and builds windowed analysis and overlap-add on them. The window weighs
 * sound before the forward transform and again after the inverse, so its square is what must sum
 * to one over windows half a size apart. Neither transform scales, so addTo divides by the size.
 */
#include "platform/detector/mark/Fft.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <cassert>
#include <numbers>
#include <numeric>

namespace platform::mark {

namespace {

// The cast relies on both types being a real float followed by an imaginary one.
kiss_fft_cpx* bins(Complex* values) {
    return reinterpret_cast<kiss_fft_cpx*>(values);
}

const kiss_fft_cpx* bins(const Complex* values) {
    return reinterpret_cast<const kiss_fft_cpx*>(values);
}

}  // namespace

void FreePlan::operator()(void* plan) const {
    kiss_fft_free(plan);
}

// The size must be even, as kiss_fftr requires.
RealFft::RealFft(int size)
    : _size(size),
      _forward(kiss_fftr_alloc(size, 0, nullptr, nullptr)),
      _inverse(kiss_fftr_alloc(size, 1, nullptr, nullptr)) {}

Spectrum RealFft::forward(std::span<const float> signal) {
    assert(std::ssize(signal) == _size);
    Spectrum spectrum(_size / 2 + 1);
    kiss_fftr(_forward.get(), signal.data(), bins(spectrum.data()));
    return spectrum;
}

std::vector<float> RealFft::inverse(const Spectrum& spectrum) {
    assert(std::ssize(spectrum) == _size / 2 + 1);
    std::vector<float> signal(_size);
    kiss_fftri(_inverse.get(), bins(spectrum.data()), signal.data());
    return signal;
}

ShortTimeFft::ShortTimeFft(int size) : _fft(size), _window(size) {
    for (int i = 0; i < size; ++i) {
        // Half a window later this sine becomes a cosine, and the two squares add to 1.
        _window[i] = static_cast<float>(std::sin(std::numbers::pi * (i + 0.5) / size));
    }
}

Spectrum ShortTimeFft::analyse(std::span<const float> signal, std::ptrdiff_t start) {
    std::vector<float> windowed(_window.size());
    const std::ptrdiff_t end = std::min(std::ssize(_window), std::ssize(signal) - start);
    // With start = -3 the loop begins at i = 3; places outside the signal stay zero.
    for (std::ptrdiff_t i = std::max<std::ptrdiff_t>(-start, 0); i < end; ++i) {
        windowed[i] = signal[start + i] * _window[i];
    }
    return _fft.forward(windowed);
}

void ShortTimeFft::addTo(std::span<float> signal, std::ptrdiff_t start, const Spectrum& spectrum) {
    const std::vector<float> piece = _fft.inverse(spectrum);
    const float scale = 1 / static_cast<float>(_window.size());
    const std::ptrdiff_t end = std::min(std::ssize(_window), std::ssize(signal) - start);
    for (std::ptrdiff_t i = std::max<std::ptrdiff_t>(-start, 0); i < end; ++i) {
        // Adds rather than assigns, so the caller starts from a zeroed signal and adds each
        // overlapping window once.
        signal[start + i] += piece[i] * _window[i] * scale;
    }
}

// Needs first and end to lie within 0 and the spectrum's size.
void keepBand(Spectrum& spectrum, int first, int end) {
    std::fill(spectrum.begin(), spectrum.begin() + first, Complex());
    std::fill(spectrum.begin() + end, spectrum.end(), Complex());
}

}  // namespace platform::mark
