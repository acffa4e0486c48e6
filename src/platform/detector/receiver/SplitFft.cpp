/*
 * Fast Fourier transforms that work on four floats at a time, with a few helpers that multiply,
 * scale and search spectra held as separate real and imaginary arrays. `SplitFft` prepares the
 * turns of each pass once, and its `transform` then carries the data through the passes, back and
 * forth between the caller's result and a scratch buffer of its own. `SplitRealFft` packs a real
 * signal into a complex one of half the length, runs that through `SplitFft`, and separates the
 * two interleaved spectra afterwards. Both classes write to member buffers during a transform, so
 * one object can run only one transform at a time.
 */
#include "platform/detector/receiver/SplitFft.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <complex>
#include <cstring>
#include <numbers>

namespace platform::mark {

namespace {

/// Four values that each step takes at once.
using Floats = float __attribute__((vector_size(16)));
// Must equal the number of floats in `Floats`: the loops advance by it and the shuffles are
// written for four.
constexpr int LANES = 4;

// Copying the bytes lets `at` lie at any float, not just at a multiple of 16 bytes; the mirrored
// reads in `SplitRealFft::forward` start at such odd places.
Floats load(const float* at) {
    Floats values;
    std::memcpy(&values, at, sizeof values);
    return values;
}

void store(float* at, Floats values) {
    std::memcpy(at, &values, sizeof values);
}

// Lets a block read upwards serve as the mirror bins, which run downwards.
Floats reversed(Floats values) {
    return __builtin_shufflevector(values, values, 3, 2, 1, 0);
}

/// Four complex values.
struct Four {
    Floats re;
    Floats im;

    static Four at(const float* real, const float* imaginary) { return {load(real), load(imaginary)}; }
    void put(float* real, float* imaginary) const {
        store(real, re);
        store(imaginary, im);
    }

    Four operator+(Four other) const { return {re + other.re, im + other.im}; }
    Four operator-(Four other) const { return {re - other.re, im - other.im}; }
    Four operator*(Four other) const { return {re * other.re - im * other.im, re * other.im + im * other.re}; }
    /// Times the imaginary unit.
    Four turnedUp() const { return {-im, re}; }
};

/// The four values of one step of a pass, or the four transforms of a quarter that it gives before their turns.
using Quarters = std::array<Four, 4>;

/// The step of a pass that splits a transform into four of a quarter as long, but for the turns of the second, third
/// and fourth.
Quarters butterfly(const Quarters& in) {
    // This is a transform of four values with positive angles: output 1 is in0 + i·in1 - in2 -
    // i·in3, and output 3 is the same with the signs of i swapped. Sharing the sums and
    // differences leaves only additions, as a turn by i merely swaps the parts and negates one.
    const Four sum = in[0] + in[2];
    const Four difference = in[0] - in[2];
    const Four sumOfOthers = in[1] + in[3];
    const Four differenceOfOthers = (in[1] - in[3]).turnedUp();
    return {sum + sumOfOthers, difference + differenceOfOthers, sum - sumOfOthers, difference - differenceOfOthers};
}

/// Stores four rows of four values as four columns: the first of each row, then the second, and so on.
void storeTransposed(float* at, Floats first, Floats second, Floats third, Floats fourth) {
    // Two rounds of interleaving do the transposition. `low12` holds first[0], second[0],
    // first[1], second[1], and `low34` the same of the other two rows, so that their lower halves
    // together make the first column.
    const Floats low12 = __builtin_shufflevector(first, second, 0, 4, 1, 5);
    const Floats high12 = __builtin_shufflevector(first, second, 2, 6, 3, 7);
    const Floats low34 = __builtin_shufflevector(third, fourth, 0, 4, 1, 5);
    const Floats high34 = __builtin_shufflevector(third, fourth, 2, 6, 3, 7);
    store(at, __builtin_shufflevector(low12, low34, 0, 1, 4, 5));
    store(at + LANES, __builtin_shufflevector(low12, low34, 2, 3, 6, 7));
    store(at + 2 * LANES, __builtin_shufflevector(high12, high34, 0, 1, 4, 5));
    store(at + 3 * LANES, __builtin_shufflevector(high12, high34, 2, 3, 6, 7));
}

}  // namespace

namespace {

// `CONJUGATE` is settled at compile time, so the loop carries no branch for it. Each block is read
// in full before it is written, so `by` may be the same object as `values`.
template <bool CONJUGATE>
float multiplyAll(SplitComplex& values, const SplitComplex& by) {
    assert(values.size() == by.size() && values.size() % LANES == 0);
    Floats power{};
    for (std::size_t at = 0; at < values.size(); at += LANES) {
        const Four value = Four::at(values.real.data() + at, values.imaginary.data() + at);
        Four factor = Four::at(by.real.data() + at, by.imaginary.data() + at);
        if constexpr (CONJUGATE) {
            factor.im = -factor.im;
        }
        const Four product = value * factor;
        power += product.re * product.re + product.im * product.im;
        product.put(values.real.data() + at, values.imaginary.data() + at);
    }
    // Each lane has summed every fourth product's power, so the total needs all four. For the
    // value 1+2i and the factor 3+i, the conjugate product is 5+5i, which adds 50.
    return (power[0] + power[1]) + (power[2] + power[3]);
}

}  // namespace

float multiply(SplitComplex& values, const SplitComplex& by) {
    return multiplyAll<false>(values, by);
}

float multiplyByConjugate(SplitComplex& values, const SplitComplex& by) {
    return multiplyAll<true>(values, by);
}

void scale(SplitComplex& values, float factor) {
    assert(values.size() % LANES == 0);
    // Adding a scalar to a zero vector puts it in all four lanes.
    const Floats factors = Floats{} + factor;
    for (std::size_t at = 0; at < values.size(); at += LANES) {
        store(values.real.data() + at, load(values.real.data() + at) * factors);
        store(values.imaginary.data() + at, load(values.imaginary.data() + at) * factors);
    }
}

int strongest(const SplitComplex& values, std::vector<float>& powers) {
    assert(values.size() % LANES == 0);
    powers.resize(values.size());
    Floats most{};
    for (std::size_t at = 0; at < values.size(); at += LANES) {
        const Four value = Four::at(values.real.data() + at, values.imaginary.data() + at);
        const Floats power = value.re * value.re + value.im * value.im;
        store(powers.data() + at, power);
        // A comparison with a value that is not a number is false, so such a power never replaces
        // the maximum so far.
        most = power > most ? power : most;
    }
    // The maximum is one of the stored powers bit for bit, so the exact comparison in the search
    // below finds it. Among equals the lowest place wins, and an empty input gives 0.
    const float strongest = std::max(std::max(most[0], most[1]), std::max(most[2], most[3]));
    // Where every power is not a number, none is found.
    const auto found = std::ranges::find(powers, strongest);
    return found == powers.end() ? 0 : static_cast<int>(found - powers.begin());
}

SplitFft::SplitFft(int size) : _size(size), _real(size), _imaginary(size) {
    // From 16 on, the first pass has quarters of at least four values, enough to fill a vector.
    assert(size >= 16 && (size & (size - 1)) == 0);
    // Size 64 gives passes of length 64, 16 and 4. Size 32 is no power of four, so it gives 32, 8
    // and a last pass of 2, which needs no turns.
    for (int length = size; length >= 2; length /= 4) {
        Pass& pass = _passes.emplace_back(Pass{.length = length});
        if (length == 2) {
            break;
        }
        const int quarter = length / 4;
        for (int turn = 0; turn < 3; ++turn) {
            pass.real[turn].resize(quarter);
            pass.imaginary[turn].resize(quarter);
            for (int at = 0; at < quarter; ++at) {
                // Each turn is computed afresh in double precision, so rounding errors don't build
                // up along the table.
                const std::complex<double> twiddle =
                    std::polar(1.0, 2 * std::numbers::pi * (turn + 1) * at / static_cast<double>(length));
                pass.real[turn][at] = static_cast<float>(twiddle.real());
                pass.imaginary[turn][at] = static_cast<float>(twiddle.imag());
            }
        }
    }
}

// Each pass splits the transforms of `length` values, `stride` apart, into four of a quarter as long, whose values
// lie `stride * 4` apart, interleaved: the output's value `stride * (4 * at + quarter) + lane` is the `at`th of the
// `quarter`th. The first pass, of stride 1, takes four neighbouring transforms at once; the later ones four lanes.
void SplitFft::transform(const float* real, const float* imaginary, float* resultReal, float* resultImaginary) {
    const float* fromReal = real;
    const float* fromImaginary = imaginary;
    int stride = 1;
    // Counting down makes the last pass odd. With three passes the data goes to the result, the
    // scratch and the result again; with two, to the scratch and then the result. No pass reads
    // and writes the same buffer, provided the input isn't the result.
    for (std::size_t passes = _passes.size(); passes > 0; --passes) {
        const Pass& pass = _passes[_passes.size() - passes];
        // The passes take turns between the result and the scratch, so that the last lands in the result.
        float* toReal = passes % 2 == 1 ? resultReal : _real.data();
        float* toImaginary = passes % 2 == 1 ? resultImaginary : _imaginary.data();
        const int quarter = pass.length / 4;
        if (pass.length == 2) {
            // By now the stride is half the whole size, so a single sweep adds and subtracts the
            // two halves.
            const int half = stride;
            for (int lane = 0; lane < half; lane += LANES) {
                const Four a = Four::at(fromReal + lane, fromImaginary + lane);
                const Four b = Four::at(fromReal + half + lane, fromImaginary + half + lane);
                (a + b).put(toReal + lane, toImaginary + lane);
                (a - b).put(toReal + half + lane, toImaginary + half + lane);
            }
        } else if (stride == 1) {
            for (int at = 0; at < quarter; at += LANES) {
                const auto take = [&](int which) {
                    return Four::at(fromReal + which * quarter + at, fromImaginary + which * quarter + at);
                };
                const auto twiddle = [&](int turn) {
                    return Four::at(pass.real[turn].data() + at, pass.imaginary[turn].data() + at);
                };
                // The lanes hold four successive values of `at`, each with its own turns, unlike
                // in the later passes, where one turn serves all lanes.
                const Quarters out = butterfly({take(0), take(1), take(2), take(3)});
                const Four first = out[0];
                const Four second = twiddle(0) * out[1];
                const Four third = twiddle(1) * out[2];
                const Four fourth = twiddle(2) * out[3];
                // Each row belongs to one quarter, but the next pass expects the four quarters
                // interleaved. For `at` = 4 the block fills places 16 to 31, and 16 to 19 take
                // value 4 of each quarter.
                storeTransposed(toReal + 4 * at, first.re, second.re, third.re, fourth.re);
                storeTransposed(toImaginary + 4 * at, first.im, second.im, third.im, fourth.im);
            }
        } else {
            for (int at = 0; at < quarter; ++at) {
                const auto twiddle = [&](int turn) {
                    return Four{Floats{} + pass.real[turn][at], Floats{} + pass.imaginary[turn][at]};
                };
                const Four second = twiddle(0);
                const Four third = twiddle(1);
                const Four fourth = twiddle(2);
                // For size 64, the second pass has length 16, stride 4 and quarter 4. At `at` = 1
                // it reads from 4, 20, 36 and 52 and writes from 16, 20, 24 and 28.
                const int from = stride * at;
                const int step = stride * quarter;
                const int to = stride * 4 * at;
                for (int lane = 0; lane < stride; lane += LANES) {
                    const auto take = [&](int which) {
                        const int index = from + which * step + lane;
                        return Four::at(fromReal + index, fromImaginary + index);
                    };
                    const auto put = [&](int which, Four values) {
                        const int index = to + which * stride + lane;
                        values.put(toReal + index, toImaginary + index);
                    };
                    const Quarters out = butterfly({take(0), take(1), take(2), take(3)});
                    put(0, out[0]);
                    put(1, second * out[1]);
                    put(2, third * out[2]);
                    put(3, fourth * out[3]);
                }
            }
        }
        fromReal = toReal;
        fromImaginary = toImaginary;
        // The stride times the length of the next pass stays equal to the size.
        stride *= pass.length == 2 ? 2 : 4;
    }
}

void SplitFft::inverse(const SplitComplex& values, SplitComplex& result) {
    // The result must be another object, since an odd number of passes writes to it while the
    // input is still being read.
    assert(std::ssize(values) == _size && &values != &result);
    result.real.resize(_size);
    result.imaginary.resize(_size);
    transform(values.real.data(), values.imaginary.data(), result.real.data(), result.imaginary.data());
}

void SplitFft::forward(const SplitComplex& values, SplitComplex& result) {
    assert(std::ssize(values) == _size && &values != &result);
    result.real.resize(_size);
    result.imaginary.resize(_size);
    // Swapping the real and imaginary parts on the way in and again on the way out reverses the
    // direction of every turn, so one `transform` serves both directions.
    transform(values.imaginary.data(), values.real.data(), result.imaginary.data(), result.real.data());
}

SplitRealFft::SplitRealFft(int size)
    : _half(size / 2), _turnReal(size / 2), _turnImaginary(size / 2), _pairs(size / 2), _transformed(size / 2) {
    for (int bin = 0; bin < size / 2; ++bin) {
        const std::complex<double> turn = std::polar(1.0, -2 * std::numbers::pi * bin / size);
        _turnReal[bin] = static_cast<float>(turn.real());
        _turnImaginary[bin] = static_cast<float>(turn.imag());
    }
}

// The even samples are the real parts of a complex signal of half the size, and the odd ones the imaginary parts; the
// transform of each comes out of that one's at a bin and the mirror of the bin.
void SplitRealFft::forward(std::span<const float> signal, std::span<float> real, std::span<float> imaginary) {
    const int half = _half.size();
    assert(std::ssize(signal) == 2 * half && std::ssize(real) == half && std::ssize(imaginary) == half);
    for (int at = 0; at < half; ++at) {
        _pairs.real[at] = signal[2 * at];
        _pairs.imaginary[at] = signal[2 * at + 1];
    }
    _half.forward(_pairs, _transformed);
    const std::vector<float>& evens = _transformed.real;
    const std::vector<float>& odds = _transformed.imaginary;
    const auto scalarBin = [&](int bin) {
        // Bin 0 is its own mirror, which the remainder brings about: `half - 0` would lie one past
        // the end.
        const int mirror = (half - bin) % half;
        const Complex a(evens[bin], odds[bin]);
        const Complex b(evens[mirror], -odds[mirror]);
        const Complex even = 0.5f * (a + b);
        const Complex d = a - b;
        // This is `d` divided by 2i. At bin 0, with even samples summing to E and odd ones to O,
        // `a` is E + iO and `b` is E - iO, so `even` is E, `odd` is O and the bin gets E + O.
        const Complex odd(0.5f * d.imag(), -0.5f * d.real());
        const Complex value = even + Complex(_turnReal[bin], _turnImaginary[bin]) * odd;
        real[bin] = value.real();
        imaginary[bin] = value.imag();
    };
    // The first four bins go singly because bin 0's mirror wraps round, so their mirrors aren't
    // four neighbours in memory.
    for (int bin = 0; bin < LANES; ++bin) {
        scalarBin(bin);
    }
    const Floats halves = Floats{} + 0.5f;
    for (int bin = LANES; bin < half; bin += LANES) {
        // The lowest of the four mirror bins. With `half` = 16, bins 4 to 7 mirror 12 down to 9,
        // so the load starts at 9 and is then reversed.
        const int mirror = half - bin - (LANES - 1);
        const Four a = Four::at(evens.data() + bin, odds.data() + bin);
        const Four b{reversed(load(evens.data() + mirror)), -reversed(load(odds.data() + mirror))};
        const Four even{halves * (a.re + b.re), halves * (a.im + b.im)};
        const Four d = a - b;
        const Four odd{halves * d.im, -halves * d.re};
        (even + Four::at(_turnReal.data() + bin, _turnImaginary.data() + bin) * odd)
            .put(real.data() + bin, imaginary.data() + bin);
    }
}

}  // namespace platform::mark
