#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/detector/embedder/Carrier.h"

namespace platform::mark {

/// Hides an episode's mark in a programme that comes piece by piece, however long it is, in memory that does not
/// grow with it. The mark is shaped to stand under the masking threshold of the host, to which the caller adds it;
/// both are one channel at RATE. Silence stays silent, and the sum stays within full scale.
///
/// It is shaped block by block, each with some of the host on either side as context, more than the shaping reaches, so
/// that the mark comes out as if the whole programme had been shaped at once.
class Embedder {
public:
    /// A whole multiple of every step by which the shaping moves, so that its windows fall in the same places in a
    /// block as in the whole.
    static constexpr int BLOCK_UNIT = 15'360;
    /// Samples in a block, and in the context on either side.
    static constexpr int BLOCK = 16 * BLOCK_UNIT;
    static constexpr int CONTEXT = 2 * BLOCK_UNIT;
    /// The most that the mark may have in a line against the host's own power there, averaged over three lines, in dB.
    /// An ear finer than the masking model hears noise that stands over the host between its harmonics.
    static constexpr double OVER_HOST_DB = -2;

    /// `strengthDb` moves the whole mark up or down against the shipped setting, 0. The host's first sample lies at
    /// `start` on the mark's timeline, and its last must lie within MAX_SECONDS of the timeline's start. `block` is a
    /// multiple of BLOCK_UNIT.
    explicit Embedder(int episode, double strengthDb = 0, std::int64_t start = 0, int block = BLOCK);

    /// Takes the next piece of the host, and gives the mark of as much more of it as is ready. That lags behind the
    /// host by as much as a block and its context.
    std::vector<float> push(std::span<const float> host);
    /// The mark of the rest of the host.
    std::vector<float> finish();

private:
    /// Shapes the mark of the host from `_done` to `end`.
    void shapeTo(std::int64_t end, std::vector<float>& mark);

    double _strengthDb;
    std::int64_t _start;
    int _block;
    Carrier _carrier;
    /// The host from sample `_kept` on: the context before the next block, and what has come since.
    std::vector<float> _host;
    std::int64_t _kept = 0;
    /// The samples whose mark has been given.
    std::int64_t _done = 0;
};

}  // namespace platform::mark
