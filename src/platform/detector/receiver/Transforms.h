#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/detector/mark/Fft.h"

struct kiss_fft_state;

namespace platform::mark {

/// `a` times the conjugate of `b`, without the standard operator's slow care for infinities.
inline Complex timesConjugate(Complex a, Complex b) {
    return {a.real() * b.real() + a.imag() * b.imag(), a.imag() * b.real() - a.real() * b.imag()};
}

/// Turns positive frequencies alone into a complex signal, whose magnitude is the envelope of the real one.
class AnalyticFft {
public:
    explicit AnalyticFft(int size);

    std::vector<Complex> inverse(Spectrum spectrum);

private:
    int _size;
    std::unique_ptr<kiss_fft_state, FreePlan> _plan;
};

/// The power of each bin, averaged with `reach` neighbours on either side.
std::vector<float> smoothedPower(std::span<const Complex> spectrum, int reach);

}  // namespace platform::mark
