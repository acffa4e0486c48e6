#include "platform/detector/signal/Embedder.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "platform/detector/signal/Mark.h"

namespace platform::mark {

namespace {

// The power that the mark is shaped to have, as a share of the host's. Some is lost in resynthesis.
constexpr float CELL_SHARE = 0.16f;      // -8 dB in a cell of 10 ms by 94 Hz
constexpr float SECOND_SHARE = 0.0105f;  // -19.8 dB in a second

// The most that it is then left with.
constexpr float BAND_SHARE = 0.091f;     // -10.4 dB in half an octave
constexpr float MOMENT_SHARE = 0.059f;   // -12.3 dB in a moment
constexpr float OVERALL_SHARE = 0.006f;  // -22.2 dB in all

constexpr int CELL_WINDOW = 128;
/// Neighbours on either side that help to hide a cell.
constexpr int CELL_REACH = 2;
constexpr int BAND_WINDOW = 1024;
constexpr int BAND_TAPER = 2;
/// Bins by which the window spreads a band into the next.
constexpr int BAND_GUARD = 5;
/// A band with no more than this share of the power around it holds only the spread of a tone next door.
constexpr float BAND_SPILL = 1e-3f;
constexpr int MOMENT = RATE / 100;
constexpr std::array BAND_EDGES_HZ = {LOW_HZ, 707, 1000, 1414, 2000, 2828, 4000, HIGH_HZ};

/// -75 dB of full scale. Under this, rounding to 16 bits would add more than the mark does.
constexpr float SILENT_POWER = 3e-8f;

template <typename Value>
float energy(std::span<const Value> values) {
    const auto add = [](double sum, Value value) { return sum + std::norm(value); };
    return static_cast<float>(std::accumulate(values.begin(), values.end(), 0.0, add));
}

/// The gain that brings `actual` energy down to `allowed`.
float gainWithin(float actual, float allowed) {
    return actual > allowed ? std::sqrt(allowed / actual) : 1;
}

/// The unshaped mark, scaled so that its cells have a mean power of 1.
std::vector<float> makeCarrier(int episode, std::size_t length) {
    RealFft fft(FRAME);
    const std::vector<float> pilot = fft.inverse(pilotSequence());
    const std::vector<float> id = fft.inverse(idSequence());
    const std::vector<float> delayed = fft.inverse(delayedCounterSequence(episode));
    const std::vector<float> advanced = fft.inverse(advancedCounterSequence(episode));
    const auto gain = [](float share) { return std::sqrt(2 * share / (FRAME * CELL_WINDOW)); };

    std::vector<float> carrier(length);
    for (std::int64_t i = 0; i < std::ssize(carrier); ++i) {
        const std::int64_t shift = i / FRAME * SLOT;
        carrier[i] = gain(PILOT_SHARE) * pilot[wrap(i)] + gain(ID_SHARE) * id[wrap(i - episode * SLOT)] +
                     gain(COUNTERS_SHARE / 2) * (delayed[wrap(i - shift)] + advanced[wrap(i + shift)]);
    }
    return carrier;
}

/// One window of the carrier, and the power that the host would hide in each of its cells.
struct Column {
    std::ptrdiff_t start;
    Spectrum carrier;
    std::vector<float> hidden;
};

/// The highest power for any one cell at which the columns stay within `budget`. Trimming the loudest cells alone
/// costs the receiver least, since it weighs all cells alike.
float ceilingWithin(const std::vector<Column>& columns, float budget) {
    const auto spent = [&](float ceiling) {
        float sum = 0;
        for (const Column& column : columns) {
            for (std::size_t bin = 0; bin < column.hidden.size(); ++bin) {
                sum += std::min(column.hidden[bin], ceiling) * std::norm(column.carrier[bin]);
            }
        }
        return sum;
    };
    float low = budget / static_cast<float>(columns.size() * CELL_WINDOW);
    float high = budget;
    for (int step = 0; step < 12; ++step) {
        const float middle = std::sqrt(low) * std::sqrt(high);
        (spent(middle) > budget ? high : low) = middle;
    }
    return low;
}

/// Gives the carrier the host's outline in time and frequency, a second at a time.
std::vector<float> shape(std::span<const float> host, std::span<const float> carrier) {
    ShortTimeFft fft(CELL_WINDOW);
    std::vector<float> mark(host.size());
    for (std::ptrdiff_t start = -fft.hop(); start < std::ssize(host);) {
        std::vector<Column> columns;
        float budget = 0;
        for (const std::ptrdiff_t end = std::min(start + RATE, std::ssize(host)); start < end; start += fft.hop()) {
            const Spectrum cells = fft.analyse(host, start);
            budget += SECOND_SHARE * energy(std::span(cells).subspan(1));
            columns.push_back({start, fft.analyse(carrier, start), smoothedPower(cells, CELL_REACH)});
            std::ranges::for_each(columns.back().hidden, [](float& power) { power *= CELL_SHARE; });
        }
        const float ceiling = ceilingWithin(columns, budget);
        for (Column& column : columns) {
            for (std::size_t bin = 0; bin < column.hidden.size(); ++bin) {
                column.carrier[bin] *= std::sqrt(std::min(column.hidden[bin], ceiling));
            }
            fft.addTo(mark, column.start, column.carrier);
        }
    }
    return mark;
}

/// For each bin, the gain that keeps its band within the limit.
std::vector<float> bandGains(std::span<const Complex> host, std::span<const Complex> mark) {
    std::vector<float> gains(mark.size(), 1);
    for (std::size_t band = 0; band + 1 < BAND_EDGES_HZ.size(); ++band) {
        const int first = binAt(BAND_EDGES_HZ[band], BAND_WINDOW);
        const int count = binAt(BAND_EDGES_HZ[band + 1], BAND_WINDOW) - first;
        const float spill = BAND_SPILL * energy(host.subspan(first - 2 * BAND_GUARD, count + 4 * BAND_GUARD));
        const float own = std::max(energy(host.subspan(first, count)) - spill, 0.0f);
        const float gain = gainWithin(energy(mark.subspan(first, count)), BAND_SHARE * own);
        for (int bin = first - BAND_GUARD; bin < first + count + BAND_GUARD; ++bin) {
            gains[bin] = std::min(gains[bin], gain);
        }
    }
    return gains;
}

/// Short windows smear a tone into bands where the host has nothing to hide the mark; long ones show where.
std::vector<float> limitBands(std::span<const float> host, std::span<const float> mark) {
    ShortTimeFft fft(BAND_WINDOW, BAND_TAPER);
    std::vector<float> limited(mark.size());
    for (std::ptrdiff_t start = -fft.hop(); start < std::ssize(host); start += fft.hop()) {
        Spectrum cells = fft.analyse(mark, start);
        std::ranges::transform(cells, bandGains(fft.analyse(host, start), cells), cells.begin(), std::multiplies());
        keepBand(cells, binAt(LOW_HZ, BAND_WINDOW) + BAND_GUARD / 2, binAt(HIGH_HZ, BAND_WINDOW));
        fft.addTo(limited, start, cells);
    }
    return limited;
}

/// Windows also smear the mark into the quiet before and after a sound.
void limitMoments(std::span<const float> host, std::span<float> mark) {
    const auto gainAt = [&](std::size_t start) {
        if (start + MOMENT > host.size()) {
            return 0.0f;
        }
        // By halves, since resampling has let the host itself ring a few milliseconds into its silences.
        const float early = energy(host.subspan(start, MOMENT / 2));
        const float late = energy(host.subspan(start + MOMENT / 2, MOMENT / 2));
        const bool silent = std::min(early, late) < SILENT_POWER * MOMENT / 2;
        return gainWithin(energy<float>(mark.subspan(start, MOMENT)), silent ? 0 : MOMENT_SHARE * (early + late));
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

}  // namespace

std::vector<float> makeMark(std::span<const float> host, int episode) {
    std::vector<float> mark = shape(host, makeCarrier(episode, host.size()));
    mark = limitBands(host, mark);
    limitMoments(host, mark);
    const float gain = gainWithin(energy<float>(mark), OVERALL_SHARE * energy(host));
    std::ranges::for_each(mark, [gain](float& sample) { sample *= gain; });
    return mark;
}

}  // namespace platform::mark
