#include "platform/detector/embedder/Embedder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>

#include "platform/detector/embedder/Carrier.h"
#include "platform/detector/embedder/Masking.h"
#include "platform/detector/mark/Mark.h"

namespace platform::mark {

namespace {

/// The mark is made in windows of 21 ms that overlap by half, with a gain for each of their lines.
constexpr int WINDOW = MASKING_WINDOW;
constexpr int HOP = WINDOW / 2;
constexpr int FIRST_LINE = binAt(LOW_HZ, WINDOW);
/// The mark's band ends where the last critical band that RATE shows whole ends: the threshold in the next falls on
/// past half of RATE, where it cannot be seen.
constexpr int END_LINE = binAt(CRITICAL_EDGES_HZ[CRITICAL_EDGES_HZ.size() - 2], WINDOW);
static_assert(END_LINE <= binAt(HIGH_HZ, WINDOW));
constexpr int MARK_LINES = END_LINE - FIRST_LINE;
/// The most by which the mark's power may rise from one line to the next, 6 dB. Windows spread each line into its
/// neighbours, so that a cliff in the threshold would otherwise fill from the side.
constexpr float RAMP = 4;

/// Where the mark is judged: windows of `length` samples, one beginning every `step`. A listener's windows may fall
/// anywhere and be long or short, so the mark is judged over windows of 21 and 43 ms, beginning every 0.33 or 0.67 ms.
/// On a noise-like host, a chance peak that the masking model takes for a tone, which masks less, may come and go
/// between windows that begin a few samples apart; a step twice as long missed such dips in the threshold, and left
/// the mark a few dB over it in one window in a hundred.
struct JudgedWindows {
    int length;
    int step;
};
constexpr std::array JUDGED_WINDOWS = {JudgedWindows{WINDOW, WINDOW / 64}, JudgedWindows{2 * WINDOW, WINDOW / 32}};

/// How far under the masking threshold the mark is aimed, in dB. Resampling and a host heard at another rate move the
/// threshold a little, and a listener's window lies between those judged.
constexpr double UNDER_THRESHOLD_DB = -1.5;
/// The lines on either side over which the mark's power is averaged against the host's own, for OVER_HOST_DB.
constexpr int CEILING_REACH = 1;
/// A window of the mark starts out under the threshold of every judged window whose middle lies within this share of
/// that window's length of its own middle. Each round then turns it down for every judged window that it reaches and
/// that stands over, by as much of that excess as its own share of the mark there: before an onset, the loud windows
/// that reach back into the quiet carry most of the mark that stands over there, however far their middles lie.
constexpr int ALLOWANCE_REACH = 4;
/// Rounds of measuring the mark as made and turning down what stands over.
constexpr int CORRECTIONS = 6;
/// Each turns down a little more than it measured, so that the rounds need not creep up on the limit.
constexpr float CORRECTION_SLACK = 0.97f;

/// -75 dB of full scale. Under this, rounding to 16 bits would add more than the mark does.
constexpr float SILENT_POWER = 3e-8f;
constexpr int MOMENT = RATE / 100;
/// The most that host and mark may reach together. Resampling to the file's rate may overshoot a little.
constexpr float PEAK = 0.98f;
/// Samples on either side over which a cut for headroom is spread.
constexpr int HEADROOM_REACH = 64;

/// The carrier's mean power in a line of a Hann window of `window` samples: each of its sequences has magnitude 1 in
/// every bin of its band, and their shares add up to 1, so that the carrier is as loud in a window's line as white
/// noise of FRAME times the window's power.
float carrierPower(int window) {
    return static_cast<float>(FRAME) * 3 * static_cast<float>(window) / 8;
}

/// `samples / step`, rounded down.
std::ptrdiff_t floorDivide(std::ptrdiff_t samples, std::ptrdiff_t step) {
    return samples >= 0 ? samples / step : -((step - 1 - samples) / step);
}

/// For each offset from -(WINDOW - 1) to `window` - 1, how much of the power of a window of the mark that begins that
/// many samples after a Hann window of `window` samples falls in it. The mark's windows are Hann windows once made:
/// root-Hann on the way in and on the way out.
std::vector<float> overlapsWith(int window) {
    const auto hann = [](std::ptrdiff_t i, int length) {
        return i < 0 || i >= length ? 0.0
                                    : 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / length);
    };
    std::vector<float> overlaps;
    for (std::ptrdiff_t offset = 1 - WINDOW; offset < window; ++offset) {
        double sum = 0;
        for (std::ptrdiff_t i = std::max<std::ptrdiff_t>(offset, 0);
             i < std::min<std::ptrdiff_t>(offset + WINDOW, window); ++i) {
            sum += std::pow(hann(i - offset, WINDOW) * hann(i, window), 2);
        }
        overlaps.push_back(static_cast<float>(sum));
    }
    return overlaps;
}

/// The mark's lines that take the power of the lines [first, end) of a window `fineness` times as long as the mark's.
std::pair<int, int> coarseLines(int first, int end, int fineness) {
    return {(first + fineness / 2) / fineness, (end - 1 + fineness / 2) / fineness + 1};
}

/// Where the mark is judged over one length of window, and what is allowed there. Bands follow the critical bands, each
/// judged as a tone of the band's whole power against its least threshold: noise in a band is heard as loud as such a
/// tone.
class Judge {
public:
    /// Brings each of the mark's windows in `allowances` down to what these judged windows allow it: for each window,
    /// the power that each line of the mark's band may have, as a share of the carrier's.
    Judge(std::span<const float> host, JudgedWindows windows, double strengthDb, std::span<float> allowances)
        : _windows(windows),
          _masking(windows.length),
          _count((std::ssize(host) + windows.length - 1) / windows.step),
          _overHost(static_cast<float>(std::pow(10, (Embedder::OVER_HOST_DB + strengthDb) / 10))),
          _overlaps(overlapsWith(windows.length)) {
        const auto scale = static_cast<float>(std::pow(10, (UNDER_THRESHOLD_DB + strengthDb) / 10));
        const std::vector<int>& edges = _masking.bandEdges();
        _limits.reserve(_count * bands());
        std::vector<float> lines(MASKING_LINES);
        for (std::ptrdiff_t judged = 0; judged < _count; ++judged) {
            const std::vector<float> power = _masking.power(host, start(judged));
            const std::vector<float> threshold = _masking.threshold(power);
            const std::vector<float> ceiling = hostCeiling(power);
            std::ranges::fill(lines, 0.0f);
            for (std::size_t b = 0; b < bands(); ++b) {
                const auto first = threshold.begin() + edges[b];
                const auto end = threshold.begin() + edges[b + 1];
                const float limit = first < end ? scale * *std::min_element(first, end) : INFINITY;
                _limits.push_back(limit);
                share({threshold, ceiling}, edges[b], edges[b + 1], limit, lines);
            }
            ramp(lines, [](float own, float next) { return std::min(own, next * RAMP); });
            allow(judged, std::span(lines).subspan(FIRST_LINE, MARK_LINES), allowances);
        }
    }

    std::size_t bands() const { return _masking.bandEdges().size() - 1; }
    std::ptrdiff_t start(std::ptrdiff_t judged) const {
        return judged * _windows.step - (_windows.length - _windows.step);
    }

    /// The judged windows that overlap the mark's window that begins at `cellStart`.
    std::pair<std::ptrdiff_t, std::ptrdiff_t> judgedOver(std::ptrdiff_t cellStart) const {
        // Those that begin after cellStart - length and before cellStart + WINDOW.
        const std::ptrdiff_t first =
            std::max<std::ptrdiff_t>(floorDivide(cellStart - _windows.step, _windows.step) + 1, 0);
        const std::ptrdiff_t end = std::min<std::ptrdiff_t>(
            floorDivide(cellStart + WINDOW + _windows.length - _windows.step - 1, _windows.step) + 1, _count);
        return {first, end};
    }

    /// How much of the power of a window of the mark that begins `offset` samples after a judged window falls in it.
    float overlap(std::ptrdiff_t offset) const { return _overlaps[offset + WINDOW - 1]; }

    /// The mark's lines in `band`, counted from FIRST_LINE.
    std::pair<int, int> markLinesOf(std::size_t band) const {
        const std::vector<int>& edges = _masking.bandEdges();
        const auto [first, end] = coarseLines(edges[band], edges[band + 1], _windows.length / WINDOW);
        const int from = std::clamp(first, FIRST_LINE, END_LINE) - FIRST_LINE;
        return {from, std::max(std::clamp(end, FIRST_LINE, END_LINE) - FIRST_LINE, from)};
    }

    /// A band of a judged window in which the mark stands over its limit, by `ratio` in power.
    struct Over {
        std::ptrdiff_t judged;
        std::size_t band;
        float ratio;
    };

    /// Where the mark stands over, window after window. Few places do, and a list of them takes far less memory than
    /// a ratio for every band of every window.
    std::vector<Over> overs(std::span<const float> mark) {
        std::vector<Over> found;
        const std::vector<int>& edges = _masking.bandEdges();
        for (std::ptrdiff_t judged = 0; judged < _count; ++judged) {
            const std::vector<float> power = _masking.power(mark, start(judged));
            for (std::size_t b = 0; b < bands(); ++b) {
                const float sum = std::reduce(power.begin() + edges[b], power.begin() + edges[b + 1], 0.0f);
                if (const float ratio = sum / _limits[judged * bands() + b]; ratio > 1) {
                    found.push_back({judged, b, ratio});
                }
            }
        }
        return found;
    }

    /// For each of the mark's lines, how far the bands at and near it stand over, less by RAMP for each line between.
    void excessByLine(std::span<const float> ratios, std::span<float> lines) const {
        std::vector<float> outline(MASKING_LINES);
        const std::vector<int>& edges = _masking.bandEdges();
        const int fineness = _windows.length / WINDOW;
        for (std::size_t b = 0; b < bands(); ++b) {
            const auto [first, end] = coarseLines(edges[b], edges[b + 1], fineness);
            for (int line = first; line < std::min(end, MASKING_LINES); ++line) {
                outline[line] = std::max(outline[line], ratios[b]);
            }
        }
        ramp(outline, [](float own, float next) { return std::max(own, next / RAMP); });
        std::copy(outline.begin() + FIRST_LINE, outline.begin() + END_LINE, lines.begin());
    }

private:
    /// Brings down to `lines` the windows of the mark whose middle, at a whole number of hops, lies within
    /// `length / ALLOWANCE_REACH` of the middle of the judged window `judged`.
    void allow(std::ptrdiff_t judged, std::span<const float> lines, std::span<float> allowances) const {
        const std::ptrdiff_t middle = start(judged) + _windows.length / 2;
        const std::ptrdiff_t reach = _windows.length / ALLOWANCE_REACH;
        const std::ptrdiff_t first = std::max<std::ptrdiff_t>(floorDivide(middle - reach + HOP - 1, HOP), 0);
        const std::ptrdiff_t end = std::min(floorDivide(middle + reach, HOP) + 1, std::ssize(allowances) / MARK_LINES);
        for (std::ptrdiff_t cell = first; cell < end; ++cell) {
            const std::span<float> cellLines = allowances.subspan(cell * MARK_LINES, MARK_LINES);
            std::ranges::transform(cellLines, lines, cellLines.begin(),
                                   [](float a, float b) { return std::min(a, b); });
        }
    }

    /// For each line, the most that the mark may have there against the host's own power.
    std::vector<float> hostCeiling(std::span<const float> power) const {
        // Over lines of the shortest window, on either side.
        const std::ptrdiff_t reach = CEILING_REACH * (_windows.length / WINDOW);
        const auto size = std::ssize(power);
        std::vector<float> ceiling(power.size());
        for (std::ptrdiff_t line = 0; line < size; ++line) {
            const auto first = power.begin() + std::max<std::ptrdiff_t>(line - reach, 0);
            const auto end = power.begin() + std::min(line + reach + 1, size);
            ceiling[line] = _overHost * std::reduce(first, end, 0.0f) / static_cast<float>(end - first);
        }
        return ceiling;
    }

    struct Bounds {
        std::span<const float> threshold;
        std::span<const float> ceiling;
    };

    /// Shares a band's `limit` among the mark's lines in it by the threshold's own shape there, so that the valleys
    /// between a tone's harmonics get what they mask and no more, and no line more than its ceiling. Lines that the
    /// mark does not use take an even share, against which the ramp holds their neighbours. `lines` are those of the
    /// mark's windows, as a share of the carrier's power.
    void share(Bounds bounds, int first, int end, float limit, std::span<float> lines) const {
        const int fineness = _windows.length / WINDOW;
        // The lines of this window on which the mark's lines stand.
        const int markFirst = std::max(first, FIRST_LINE * fineness);
        const int markEnd = std::min(end, (END_LINE - 1) * fineness + 1);
        const auto threshold = bounds.threshold.begin();
        const float total = std::reduce(threshold + markFirst, threshold + std::max(markFirst, markEnd), 0.0f);
        // Each of the mark's lines falls on `fineness` lines of the longer window, half on the two at its edges.
        const float unit = 1 / carrierPower(_windows.length) / static_cast<float>(fineness);
        for (int fine = first; fine < end; ++fine) {
            const bool marked = fine >= markFirst && fine < markEnd;
            const float power = marked ? std::min(limit * threshold[fine] / total, bounds.ceiling[fine])
                                       : limit / static_cast<float>(end - first);
            const float part = unit * power;
            if (fine % fineness == 0) {
                lines[fine / fineness] += part;
            } else {
                lines[fine / fineness] += part / 2;
                lines[std::min(fine / fineness + 1, MASKING_LINES - 1)] += part / 2;
            }
        }
    }

    /// Brings each line to `bound(itself, a neighbour)` from the bottom up and from the top down, so that no step from
    /// line to line is steeper than the bound allows.
    template <typename Bound>
    static void ramp(std::span<float> outline, const Bound& bound) {
        for (std::size_t line = 1; line < outline.size(); ++line) {
            outline[line] = bound(outline[line], outline[line - 1]);
        }
        for (std::size_t line = outline.size() - 1; line-- > 0;) {
            outline[line] = bound(outline[line], outline[line + 1]);
        }
    }

    JudgedWindows _windows;
    Masking _masking;
    std::ptrdiff_t _count;
    float _overHost;
    /// For each judged window and band, the most power that the mark may have there.
    std::vector<float> _limits;
    std::vector<float> _overlaps;
};

/// The mark, made window by window from the carrier with a gain for each line of its band.
class Shaper {
public:
    /// `allowances` holds, for each of the mark's windows, the power that each line of its band may have, as a share
    /// of the carrier's.
    Shaper(std::span<const float> carrier, std::vector<Judge>& judges, std::span<const float> allowances)
        : _carrier(carrier), _judges(judges), _cells(cellsOf(carrier.size())), _fft(WINDOW) {
        // Past the ends, where no window is judged, the mark has no room.
        _gains.resize(allowances.size());
        std::ranges::transform(allowances, _gains.begin(),
                               [](float share) { return std::isinf(share) ? 0.0f : std::sqrt(share); });
    }

    /// The windows of the mark over `samples`.
    static std::ptrdiff_t cellsOf(std::size_t samples) {
        return (static_cast<std::ptrdiff_t>(samples) + HOP - 1) / HOP + 1;
    }

    std::vector<float> make() {
        std::vector<float> mark(_carrier.size());
        for (std::ptrdiff_t cell = 0; cell < _cells; ++cell) {
            Spectrum spectrum = _fft.analyse(_carrier, start(cell));
            keepBand(spectrum, FIRST_LINE, END_LINE);
            const std::span<const float> cellGains = gains(cell);
            for (int line = FIRST_LINE; line < END_LINE; ++line) {
                spectrum[line] *= cellGains[line - FIRST_LINE];
            }
            _fft.addTo(mark, start(cell), spectrum);
        }
        return mark;
    }

    /// Turns down each line of each window for every judged window that it reaches and that stands over, by as much of
    /// the excess, in dB, as its part of the mark there against the largest part that a window gives.
    void correct(std::span<const float> mark) {
        std::vector<float> turn(_gains.size(), 1.0f);
        std::vector<float> lines(MARK_LINES);
        for (Judge& judge : _judges) {
            const std::vector<Judge::Over> overs = judge.overs(mark);
            const std::size_t bands = judge.bands();
            const std::vector<float> powers = bandPowers(judge);
            const auto partOf = [&](std::ptrdiff_t cell, const Judge::Over& over) {
                return judge.overlap(start(cell) - judge.start(over.judged)) * powers[cell * bands + over.band];
            };
            // The overs in the judged windows that a window of the mark reaches.
            const auto reachedBy = [&](std::ptrdiff_t cell) {
                const auto [first, end] = judge.judgedOver(start(cell));
                const auto from = std::ranges::lower_bound(overs, first, {}, &Judge::Over::judged) - overs.begin();
                const auto to = std::ranges::lower_bound(overs, end, {}, &Judge::Over::judged) - overs.begin();
                return std::pair(from, to);
            };
            std::vector<float> largest(overs.size());
            for (std::ptrdiff_t cell = 0; cell < _cells; ++cell) {
                const auto [from, to] = reachedBy(cell);
                for (auto at = from; at < to; ++at) {
                    largest[at] = std::max(largest[at], partOf(cell, overs[at]));
                }
            }
            std::vector<float> worst(bands);
            for (std::ptrdiff_t cell = 0; cell < _cells; ++cell) {
                std::ranges::fill(worst, 0.0f);
                const auto [from, to] = reachedBy(cell);
                for (auto at = from; at < to; ++at) {
                    const Judge::Over& over = overs[at];
                    // A band beside the mark's lines holds only what leaks from them, which every window shares.
                    const float share = largest[at] > 0 ? partOf(cell, over) / largest[at] : 1;
                    worst[over.band] = std::max(worst[over.band], std::pow(over.ratio, share));
                }
                judge.excessByLine(worst, lines);
                float* cellTurn = &turn[cell * MARK_LINES];
                for (int line = 0; line < MARK_LINES; ++line) {
                    if (lines[line] > 1) {
                        cellTurn[line] = std::min(cellTurn[line], CORRECTION_SLACK / std::sqrt(lines[line]));
                    }
                }
            }
        }
        std::ranges::transform(_gains, turn, _gains.begin(), std::multiplies());
    }

private:
    static std::ptrdiff_t start(std::ptrdiff_t cell) { return cell * HOP - HOP; }
    static std::ptrdiff_t middle(std::ptrdiff_t cell) { return start(cell) + WINDOW / 2; }
    std::span<float> gains(std::ptrdiff_t cell) { return std::span(_gains).subspan(cell * MARK_LINES, MARK_LINES); }

    /// For each window and each of the judge's bands, the power of the mark's lines there, as a share of the carrier's.
    std::vector<float> bandPowers(const Judge& judge) {
        std::vector<float> powers;
        powers.reserve(_cells * judge.bands());
        for (std::ptrdiff_t cell = 0; cell < _cells; ++cell) {
            const std::span<const float> cellGains = gains(cell);
            for (std::size_t b = 0; b < judge.bands(); ++b) {
                const auto [first, end] = judge.markLinesOf(b);
                powers.push_back(std::inner_product(cellGains.begin() + first, cellGains.begin() + end,
                                                    cellGains.begin() + first, 0.0f));
            }
        }
        return powers;
    }

    std::span<const float> _carrier;
    std::vector<Judge>& _judges;
    std::ptrdiff_t _cells;
    ShortTimeFft _fft;
    std::vector<float> _gains;
};

/// The gain that brings `actual` energy down to `allowed`.
float gainWithin(float actual, float allowed) {
    return actual > allowed ? std::sqrt(allowed / actual) : 1;
}

/// Silences the mark wherever the host is silent, fading over a moment on either side.
void silenceWithHost(std::span<const float> host, std::span<float> mark) {
    const auto gainAt = [&](std::size_t start) {
        if (start + MOMENT > host.size()) {
            return 0.0f;
        }
        // By halves, since resampling has let the host itself ring a few milliseconds into its silences.
        const auto energy = [](std::span<const float> part) {
            return std::inner_product(part.begin(), part.end(), part.begin(), 0.0f);
        };
        const float early = energy(host.subspan(start, MOMENT / 2));
        const float late = energy(host.subspan(start + MOMENT / 2, MOMENT / 2));
        return std::min(early, late) < SILENT_POWER * MOMENT / 2 ? 0.0f : 1.0f;
    };
    float gain = gainAt(0);
    float from = 0;
    for (std::size_t start = 0; start < mark.size(); start += MOMENT) {
        const float next = gainAt(start + MOMENT);
        const float to = std::min(gain, next);
        for (std::size_t i = 0; i < MOMENT && start + i < mark.size(); ++i) {
            mark[start + i] *= std::lerp(from, to, static_cast<float>(i) / MOMENT);
        }
        from = to;
        gain = next;
    }
}

/// Turns the mark down wherever host and mark together would pass PEAK, smoothly, so that the cut adds no click.
void keepHeadroom(std::span<const float> host, std::span<float> mark) {
    const auto size = std::ssize(mark);
    std::vector<float> room(size);
    for (std::ptrdiff_t i = 0; i < size; ++i) {
        room[i] = std::clamp(gainWithin(mark[i] * mark[i], std::pow(std::max(PEAK - std::abs(host[i]), 0.0f), 2.0f)),
                             0.0f, 1.0f);
    }
    if (std::ranges::all_of(room, [](float gain) { return gain == 1; })) {
        return;
    }
    // The least over a reach on either side, then the mean of those over the same reach: never more than the least
    // around any sample.
    std::vector<double> sums = {0};
    for (std::ptrdiff_t i = 0; i < size; ++i) {
        const auto from = room.begin() + std::max<std::ptrdiff_t>(i - HEADROOM_REACH, 0);
        sums.push_back(sums.back() + *std::min_element(from, room.begin() + std::min(i + HEADROOM_REACH + 1, size)));
    }
    for (std::ptrdiff_t i = 0; i < size; ++i) {
        const std::ptrdiff_t first = std::max<std::ptrdiff_t>(i - HEADROOM_REACH, 0);
        const std::ptrdiff_t end = std::min(i + HEADROOM_REACH + 1, size);
        mark[i] *= static_cast<float>((sums[end] - sums[first]) / static_cast<double>(end - first));
    }
}

/// The mark that `carrier` makes over this stretch of `host`, shaped to stand under its masking threshold. What it
/// gives at a sample depends only on host and carrier within a second of it.
std::vector<float> shape(std::span<const float> host, std::span<const float> carrier, double strengthDb) {
    std::vector<float> allowances(Shaper::cellsOf(carrier.size()) * MARK_LINES, INFINITY);
    std::vector<Judge> judges;
    for (const JudgedWindows& windows : JUDGED_WINDOWS) {
        judges.emplace_back(host, windows, strengthDb, allowances);
    }
    Shaper shaper(carrier, judges, allowances);
    std::vector<float> mark = shaper.make();
    for (int round = 0; round < CORRECTIONS; ++round) {
        shaper.correct(mark);
        mark = shaper.make();
    }
    silenceWithHost(host, mark);
    keepHeadroom(host, mark);
    return mark;
}

}  // namespace

Embedder::Embedder(int episode, double strengthDb, std::int64_t start, int block)
    : _strengthDb(strengthDb), _start(start), _block(block), _carrier(episode) {}

std::vector<float> Embedder::push(std::span<const float> host) {
    _host.insert(_host.end(), host.begin(), host.end());
    std::vector<float> mark;
    while (_kept + std::ssize(_host) >= _done + _block + CONTEXT) {
        shapeTo(_done + _block, mark);
    }
    return mark;
}

std::vector<float> Embedder::finish() {
    std::vector<float> mark;
    shapeTo(_kept + std::ssize(_host), mark);
    return mark;
}

void Embedder::shapeTo(std::int64_t end, std::vector<float>& mark) {
    if (end <= _done) {
        return;
    }
    const std::int64_t from = std::max<std::int64_t>(_done - CONTEXT, 0);
    const std::int64_t to = std::min(end + CONTEXT, _kept + std::ssize(_host));
    const auto host = std::span(_host).subspan(from - _kept, to - from);
    const std::vector<float> shaped = shape(host, _carrier.make(_start + from, host.size()), _strengthDb);
    mark.insert(mark.end(), shaped.begin() + (_done - from), shaped.begin() + (end - from));
    _done = end;
    const std::int64_t keep = std::max<std::int64_t>(_done - CONTEXT, 0);
    _host.erase(_host.begin(), _host.begin() + (keep - _kept));
    _kept = keep;
}

}  // namespace platform::mark
