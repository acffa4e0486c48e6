#include "platform/detector/signal/Embedder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "platform/detector/signal/Carrier.h"
#include "platform/detector/signal/Mark.h"
#include "platform/detector/signal/Masking.h"

namespace platform::mark {

namespace {

constexpr int WINDOW = MASKING_WINDOW;
/// The mark is made in windows that overlap by half, and judged in windows that begin four times as often.
constexpr int HOP = WINDOW / 2;
constexpr int STEP = WINDOW / 4;
constexpr int FIRST_LINE = binAt(LOW_HZ, WINDOW);
/// The mark's band ends where the last critical band that RATE shows whole ends: the threshold in the next falls on
/// past half of RATE, where it cannot be seen.
constexpr int END_LINE = binAt(CRITICAL_EDGES_HZ[CRITICAL_EDGES_HZ.size() - 2], WINDOW);
static_assert(END_LINE <= binAt(HIGH_HZ, WINDOW));
constexpr int MARK_LINES = END_LINE - FIRST_LINE;
/// The most by which the mark's power may rise from one line to the next, 6 dB. Windows spread each line into its
/// neighbours, so that a cliff in the threshold would otherwise fill from the side.
constexpr float RAMP = 4;

/// How far under the masking threshold the mark is aimed, in dB. Its own window and a listener's never align, and
/// resampling and a host heard at another rate move the threshold a little.
constexpr double MARGIN_DB = -1.5;
/// A window of the mark starts out under the threshold of the frame that it covers, and each round turns it down by as
/// much as the worst of the frames that begin within this many samples of it stands over: those that it reaches
/// most, before an onset as well as after it.
constexpr int ALLOWANCE_REACH = 0;
constexpr int CORRECTION_REACH = 2 * STEP;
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

/// Lines [first, end) over which the mark's whole power is judged against the least threshold in them, as a tone's
/// would be: noise in a critical band is heard as loud as a tone of the same power.
struct Band {
    int first;
    int end;
    /// The lines among which the band's allowance is shared: those of the mark, or for a band that holds none of
    /// them, all that the mark spreads into.
    int sharing;
};

std::vector<Band> judgedBands(const Masking& masking) {
    const std::vector<int>& edges = masking.bandEdges();
    std::vector<Band> bands;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const int first = edges[i];
        const int end = edges[i + 1];
        const int markLines = std::max(std::min(end, END_LINE) - std::max(first, FIRST_LINE), 0);
        if (first < end) {
            bands.push_back({first, end, markLines > 0 ? markLines : end - first});
        }
    }
    return bands;
}

/// The mean power of the carrier in a line of its band, as the masking model measures it.
float linePower(int episode) {
    const std::vector<float> carrier = Carrier(episode).make(0, FRAME);
    Masking masking;
    double sum = 0;
    int windows = 0;
    for (std::ptrdiff_t start = 0; start + WINDOW <= FRAME; start += WINDOW, ++windows) {
        const std::vector<float> power = masking.power(carrier, start);
        sum += std::reduce(power.begin() + FIRST_LINE, power.begin() + END_LINE, 0.0);
    }
    return static_cast<float>(sum / (windows * MARK_LINES));
}

/// Where the mark is judged, and what is allowed there.
class Judge {
public:
    Judge(std::span<const float> host, float scale)
        : _bands(judgedBands(_masking)), _frames((std::ssize(host) + WINDOW - 1) / STEP) {
        _limits.reserve(_frames * _bands.size());
        for (std::ptrdiff_t frame = 0; frame < _frames; ++frame) {
            const std::vector<float> threshold = _masking.threshold(_masking.power(host, start(frame)));
            for (const Band& band : _bands) {
                const float least = *std::min_element(threshold.begin() + band.first, threshold.begin() + band.end);
                _limits.push_back(scale * least);
            }
        }
    }

    std::ptrdiff_t frames() const { return _frames; }
    static std::ptrdiff_t start(std::ptrdiff_t frame) { return frame * STEP - (WINDOW - STEP); }

    /// The frames that begin within `reach` of the window made at `cellStart`. Both begin at whole steps.
    std::pair<std::ptrdiff_t, std::ptrdiff_t> framesNear(std::ptrdiff_t cellStart, int reach) const {
        const std::ptrdiff_t first = std::max<std::ptrdiff_t>((cellStart + WINDOW - STEP - reach) / STEP, 0);
        const std::ptrdiff_t end = std::min<std::ptrdiff_t>((cellStart + WINDOW - STEP + reach) / STEP + 1, _frames);
        return {first, end};
    }

    /// For each line of the mark's band, the power that may be spent there in `frame`.
    void allowance(std::ptrdiff_t frame, std::span<float> lines) const {
        const float* limits = &_limits[frame * _bands.size()];
        const std::vector<float> outline =
            ramped([&](std::size_t b) { return limits[b] / static_cast<float>(_bands[b].sharing); },
                   [](float own, float next) { return std::min(own, next * RAMP); });
        for (int line = FIRST_LINE; line < END_LINE; ++line) {
            lines[line - FIRST_LINE] = std::min(lines[line - FIRST_LINE], outline[line]);
        }
    }

    std::size_t bands() const { return _bands.size(); }

    /// How far the mark of this `power` stands over each band's limit in `frame`, as a power ratio.
    void excess(std::ptrdiff_t frame, std::span<const float> power, std::span<float> ratios) const {
        const float* limits = &_limits[frame * _bands.size()];
        for (std::size_t b = 0; b < _bands.size(); ++b) {
            const Band& band = _bands[b];
            ratios[b] = std::reduce(power.begin() + band.first, power.begin() + band.end, 0.0f) / limits[b];
        }
    }

    /// For each line of the mark's band, how far the bands near it stand over, less by RAMP for each line that lies
    /// between.
    void excessByLine(std::span<const float> ratios, std::span<float> lines) const {
        const std::vector<float> outline = ramped([&](std::size_t b) { return ratios[b]; },
                                                  [](float own, float next) { return std::max(own, next / RAMP); });
        std::copy(outline.begin() + FIRST_LINE, outline.begin() + END_LINE, lines.begin());
    }

private:
    /// Each band's `value` on every line of the band, then each line brought to `bound(itself, a neighbour)` from
    /// the bottom up and from the top down, so that no step from line to line is steeper than the bound allows.
    template <typename Value, typename Bound>
    std::vector<float> ramped(const Value& value, const Bound& bound) const {
        std::vector<float> outline(MASKING_LINES);
        for (std::size_t b = 0; b < _bands.size(); ++b) {
            std::fill(outline.begin() + _bands[b].first, outline.begin() + _bands[b].end, value(b));
        }
        for (int line = 1; line < MASKING_LINES; ++line) {
            outline[line] = bound(outline[line], outline[line - 1]);
        }
        for (int line = MASKING_LINES - 1; line-- > 0;) {
            outline[line] = bound(outline[line], outline[line + 1]);
        }
        return outline;
    }

    Masking _masking;
    std::vector<Band> _bands;
    std::ptrdiff_t _frames;
    /// For each frame and band, the most power that the mark may have there.
    std::vector<float> _limits;
};

/// The mark, made window by window from the carrier with a gain for each line of its band.
class Shaper {
public:
    /// `carrierPower` is the carrier's mean power in a line.
    Shaper(std::span<const float> carrier, float carrierPower, const Judge& judge)
        : _carrier(carrier), _judge(judge), _cells((std::ssize(carrier) + HOP - 1) / HOP + 1), _fft(WINDOW) {
        _gains.resize(_cells * MARK_LINES);
        std::vector<float> lines(MARK_LINES);
        for (std::ptrdiff_t cell = 0; cell < _cells; ++cell) {
            std::ranges::fill(lines, std::numeric_limits<float>::infinity());
            const auto [first, end] = _judge.framesNear(start(cell), ALLOWANCE_REACH);
            for (std::ptrdiff_t frame = first; frame < end; ++frame) {
                _judge.allowance(frame, lines);
            }
            std::ranges::transform(lines, gains(cell).begin(),
                                   [&](float power) { return std::sqrt(power / carrierPower); });
        }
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

    /// Turns down each line of each window by as much as the worst frame near it stands over.
    void correct(std::span<const float> mark) {
        Masking masking;
        const std::size_t bands = _judge.bands();
        std::vector<float> excess(_judge.frames() * bands);
        for (std::ptrdiff_t frame = 0; frame < _judge.frames(); ++frame) {
            _judge.excess(frame, masking.power(mark, Judge::start(frame)),
                          std::span(excess).subspan(frame * bands, bands));
        }
        std::vector<float> worst(bands);
        std::vector<float> lines(MARK_LINES);
        for (std::ptrdiff_t cell = 0; cell < _cells; ++cell) {
            std::ranges::fill(worst, 0.0f);
            const auto [first, end] = _judge.framesNear(start(cell), CORRECTION_REACH);
            for (std::ptrdiff_t frame = first; frame < end; ++frame) {
                std::transform(worst.begin(), worst.end(), excess.begin() + frame * bands, worst.begin(),
                               [](float a, float b) { return std::max(a, b); });
            }
            _judge.excessByLine(worst, lines);
            const std::span<float> cellGains = gains(cell);
            for (int line = 0; line < MARK_LINES; ++line) {
                if (lines[line] > 1) {
                    cellGains[line] *= CORRECTION_SLACK / std::sqrt(lines[line]);
                }
            }
        }
    }

private:
    static std::ptrdiff_t start(std::ptrdiff_t cell) { return cell * HOP - HOP; }
    std::span<float> gains(std::ptrdiff_t cell) { return std::span(_gains).subspan(cell * MARK_LINES, MARK_LINES); }

    std::span<const float> _carrier;
    const Judge& _judge;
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

/// The mark of a stretch of the host, made from the carrier there, whose mean power in a line is `carrierPower`.
std::vector<float> shape(std::span<const float> host, std::span<const float> carrier, float carrierPower,
                         double strengthDb) {
    const Judge judge(host, static_cast<float>(std::pow(10, (MARGIN_DB + strengthDb) / 10)));
    Shaper shaper(carrier, carrierPower, judge);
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
    : _strengthDb(strengthDb), _start(start), _block(block), _carrier(episode), _linePower(linePower(episode)) {}

std::vector<float> Embedder::push(std::span<const float> host) {
    _host.insert(_host.end(), host.begin(), host.end());
    std::vector<float> mark;
    while (_kept + std::ssize(_host) >= _done + _block + MARGIN) {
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
    const std::int64_t from = std::max<std::int64_t>(_done - MARGIN, 0);
    const std::int64_t to = std::min(end + MARGIN, _kept + std::ssize(_host));
    const auto host = std::span(_host).subspan(from - _kept, to - from);
    const std::vector<float> shaped = shape(host, _carrier.make(_start + from, host.size()), _linePower, _strengthDb);
    mark.insert(mark.end(), shaped.begin() + (_done - from), shaped.begin() + (end - from));
    _done = end;
    const std::int64_t keep = std::max<std::int64_t>(_done - MARGIN, 0);
    _host.erase(_host.begin(), _host.begin() + (keep - _kept));
    _kept = keep;
}

std::vector<float> makeMark(std::span<const float> host, int episode, double strengthDb, std::int64_t start) {
    Embedder embedder(episode, strengthDb, start);
    std::vector<float> mark = embedder.push(host);
    const std::vector<float> rest = embedder.finish();
    mark.insert(mark.end(), rest.begin(), rest.end());
    return mark;
}

}  // namespace platform::mark
