#include "WavWriter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace marktool {

namespace {

constexpr int HEADER_SIZE = 44;
constexpr int FORMAT_SIZE = 16;
constexpr int PCM = 1;
/// Where the header holds the size of the whole file after its first 8 bytes, and that of the samples.
constexpr int RIFF_SIZE_AT = 4;
constexpr int DATA_SIZE_AT = 40;
/// Bytes gathered before each write.
constexpr std::size_t WRITE_SIZE = 1 << 20;

/// Bytes of each stored sample.
int sampleSize(int bits) {
    return std::clamp((bits + 7) / 8, 2, 4);
}

/// Whether the sizes in the header can hold `dataSize` bytes of samples; a chunk of an odd size is padded.
bool fits(std::uint64_t dataSize) {
    return HEADER_SIZE + dataSize + dataSize % 2 <= std::numeric_limits<std::uint32_t>::max();
}

}  // namespace

WavWriter::WavWriter(const std::filesystem::path& file, int rate, int channels, int bits)
    : _path(file), _file(file), _sampleSize(sampleSize(bits)) {
    const std::uint64_t instantSize = channels * _sampleSize;
    _bytes += "RIFF";
    put(0, 4);
    _bytes += "WAVEfmt ";
    put(FORMAT_SIZE, 4);
    put(PCM, 2);
    put(channels, 2);
    put(rate, 4);
    put(rate * instantSize, 4);
    put(instantSize, 2);
    put(8 * _sampleSize, 2);
    _bytes += "data";
    put(0, 4);
}

bool WavWriter::holds(std::uint64_t frames, int channels, int bits) {
    const std::uint64_t instantSize = static_cast<std::uint64_t>(channels) * sampleSize(bits);
    return frames <= std::numeric_limits<std::uint32_t>::max() / instantSize && fits(frames * instantSize);
}

void WavWriter::append(std::span<float> samples) {
    _dataSize += samples.size() * _sampleSize;
    if (!fits(_dataSize)) {
        throw std::runtime_error("the marked soundtrack would be larger than the 4 GiB that a WAV file can hold");
    }
    const double fullScale = std::ldexp(1.0, 8 * _sampleSize - 1);
    for (float& sample : samples) {
        const double value = std::clamp(std::rint(sample * fullScale), -fullScale, fullScale - 1);
        put(static_cast<std::int64_t>(value), _sampleSize);
        sample = static_cast<float>(value / fullScale);
    }
    if (_bytes.size() >= WRITE_SIZE) {
        writeOut();
    }
}

void WavWriter::finish() {
    // A chunk of an odd size is followed by one byte of padding.
    _bytes.resize(_bytes.size() + _dataSize % 2);
    writeOut();
    const std::uint64_t fileSize = HEADER_SIZE + _dataSize + _dataSize % 2;
    put(fileSize - 8, 4);
    check(_file.writeAt(RIFF_SIZE_AT, _bytes));
    _bytes.clear();
    put(_dataSize, 4);
    check(_file.writeAt(DATA_SIZE_AT, _bytes));
    _bytes.clear();
    check(_file.commit());
}

void WavWriter::put(std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) {
        _bytes += static_cast<char>(value >> (8 * i));
    }
}

void WavWriter::writeOut() {
    check(_file.write(_bytes));
    _bytes.clear();
}

void WavWriter::check(std::error_code error) const {
    if (error) {
        throw std::runtime_error(fmt::format("cannot write {}: {}", _path.string(), error.message()));
    }
}

}  // namespace marktool
