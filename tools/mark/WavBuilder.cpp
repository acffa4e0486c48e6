#include "WavBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace marktool {

WavBuilder::WavBuilder(int rate, int channels, int bits, std::uint64_t lengthPerChannel)
    : _sampleSize(std::clamp((bits + 7) / 8, 2, 4)) {
    constexpr int HEADER_SIZE = 44;
    constexpr int FORMAT_SIZE = 16;
    constexpr int PCM = 1;
    const std::uint64_t instantSize = channels * _sampleSize;
    const std::uint64_t dataSize = lengthPerChannel * instantSize;
    const std::uint64_t fileSize = HEADER_SIZE + dataSize + dataSize % 2;
    if (fileSize > std::numeric_limits<std::uint32_t>::max()) {
        throw std::runtime_error("the marked soundtrack would be larger than the 4 GiB that a WAV file can hold");
    }
    _bytes.reserve(fileSize);
    _bytes += "RIFF";
    put(fileSize - 8, 4);
    _bytes += "WAVEfmt ";
    put(FORMAT_SIZE, 4);
    put(PCM, 2);
    put(channels, 2);
    put(rate, 4);
    put(rate * instantSize, 4);
    put(instantSize, 2);
    put(8 * _sampleSize, 2);
    _bytes += "data";
    put(dataSize, 4);
}

void WavBuilder::append(std::span<float> samples) {
    const double fullScale = std::ldexp(1.0, 8 * _sampleSize - 1);
    for (float& sample : samples) {
        const double value = std::clamp(std::rint(sample * fullScale), -fullScale, fullScale - 1);
        put(static_cast<std::int64_t>(value), _sampleSize);
        sample = static_cast<float>(value / fullScale);
    }
}

const std::string& WavBuilder::finish() {
    // A chunk of an odd size is followed by one byte of padding.
    _bytes.resize(_bytes.size() + _bytes.size() % 2);
    return _bytes;
}

void WavBuilder::put(std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) {
        _bytes += static_cast<char>(value >> (8 * i));
    }
}

}  // namespace marktool
