#pragma once

#include <span>
#include <vector>

#include "platform/detector/receiver/Transforms.h"

namespace platform::mark {

/// Complex values, with their real and imaginary parts in arrays of their own.
struct SplitComplex {
    std::vector<float> real;
    std::vector<float> imaginary;

    SplitComplex() = default;
    explicit SplitComplex(std::size_t size) : real(size), imaginary(size) {}

    std::size_t size() const { return real.size(); }
};

/// Multiplies each of `values` by the one of `by` at the same place, or by its conjugate, and gives the power of all
/// the products. The sizes are multiples of four.
float multiply(SplitComplex& values, const SplitComplex& by);
float multiplyByConjugate(SplitComplex& values, const SplitComplex& by);
void scale(SplitComplex& values, float factor);
/// Sets `powers` to the power of each value, and gives the place of the first of the strongest.
int strongest(const SplitComplex& values, std::vector<float>& powers);

/// Complex transforms of one size, a power of two from 16 on, with the real and imaginary parts in arrays of their own,
/// so that each step takes several values at once. There and back multiplies by the size.
class SplitFft {
public:
    explicit SplitFft(int size);

    int size() const { return _size; }

    /// Turns each frequency of `values` by a positive angle, as `AnalyticFft` does, into `result`, which is another.
    void inverse(const SplitComplex& values, SplitComplex& result);
    /// Turns each by a negative angle, as `RealFft::forward` does.
    void forward(const SplitComplex& values, SplitComplex& result);

private:
    /// The turns of one pass, in which a transform of `length` values splits into four of a quarter.
    struct Pass {
        int length;
        /// For each of the quarter's values, its turns in the second, third and fourth quarter.
        std::vector<float> real[3];
        std::vector<float> imaginary[3];
    };

    void transform(const float* real, const float* imaginary, float* resultReal, float* resultImaginary);

    int _size;
    std::vector<Pass> _passes;
    /// What every other pass leaves.
    std::vector<float> _real;
    std::vector<float> _imaginary;
};

/// The spectrum of a real signal of one size, a power of two from 32 on, by way of a `SplitFft` of half the size, with
/// the real and imaginary parts in arrays of their own.
class SplitRealFft {
public:
    explicit SplitRealFft(int size);

    /// The bins below half the rate, as `RealFft::forward` gives them, but for the last.
    void forward(std::span<const float> signal, std::span<float> real, std::span<float> imaginary);
    SplitComplex forward(std::span<const float> signal) {
        SplitComplex spectrum(_half.size());
        forward(signal, spectrum.real, spectrum.imaginary);
        return spectrum;
    }

private:
    SplitFft _half;
    /// The turn of each bin by a delay of one sample.
    std::vector<float> _turnReal;
    std::vector<float> _turnImaginary;
    /// The signal's samples in pairs, as complex values, and their transform.
    SplitComplex _pairs;
    SplitComplex _transformed;
};

}  // namespace platform::mark
