#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace platform::mark {

/// The unshaped mark of one episode, for any stretch of its timeline: a position counts samples at RATE from the
/// start of frame 0. Each lap's sequences are made once, when the stretch first reaches it.
class Carrier {
public:
    explicit Carrier(int episode);

    /// The carrier's samples from `start` on.
    void fill(std::int64_t start, std::span<float> samples);
    std::vector<float> make(std::int64_t start, std::size_t length);

private:
    void enterLap(int lap);

    int _episode;
    std::vector<float> _pilot;
    std::vector<float> _id;
    int _lap = -1;
    std::vector<float> _delayed;
    std::vector<float> _advanced;
};

}  // namespace platform::mark
