#pragma once

#include <cstdint>
#include <span>

#include "platform/detector/receiver/Timeline.h"

namespace platform::mark {

/// How far ahead of the strongest path the direct sound is looked for: a second loudspeaker can lag by this much.
constexpr int DIRECT_REACH = RATE * 200 / 1000;

/// How strong a path ahead of the strongest must be to be taken for the direct sound, in multiples of chance's mean
/// power: within the near reach of the strongest path, and beyond it.
struct DirectPowers {
    float near;
    float far;
};

/// How long before `peak` the first path arrives in `response`, a match at each delay of the frame whose chance has a
/// mean power of `chance`: the earliest strong enough, and clear of what lies as far after the strongest path, as
/// ringing is not.
int leadOver(std::span<const Complex> response, int peak, float chance, DirectPowers least);

/// The least powers that a search's direct sound needs, for the odds that its comment works out.
DirectPowers searchedDirectPowers();

/// Gathers how the room carries the mark from all the sound that a timeline has followed, as the tracker hears it,
/// which soon holds far more of the mark than the search that found the timeline: a direct sound too faint for that
/// search stands out of chance within seconds, and a match that a short search's noise set on one side of the
/// strongest path evens out. The timeline's delay 0 is the path that the tracker follows.
class DirectSound {
public:
    explicit DirectSound(int episode);

    /// Takes in sound at the mark's pace, whose first sample the timeline puts at `position`.
    void hear(std::span<const float> sound, std::int64_t position);
    /// Samples heard so far, less as much as has been forgotten.
    double heard() const { return _heard + static_cast<double>(_folded); }
    /// How many samples ahead of the followed path the direct sound arrives, as all the sound heard so far shows it,
    /// where `taken` is the lead taken so far: an earlier path than that one is the direct sound, but a later one only
    /// where the sound shows no path at all where that one lies. Reverberation as far after the strongest path can hide
    /// a direct sound that a search took rightly from the followed sound's test for ringing.
    int lead(int taken);

private:
    /// Matches the folds with the sequences of their lap and adds the products to those of the laps before.
    void gather();

    int _episode;
    int _lap = -1;
    double _heard = 0;
    /// Samples folded since the last gathering.
    std::int64_t _folded = 0;
    /// The sound folded by the mark's position in the frame, as the pilot and the id repeat, and as each counter turns.
    std::vector<float> _unturned;
    std::vector<float> _delayed;
    std::vector<float> _advanced;
    /// The lap's sequences, each weighed by its share of the mark.
    Spectrum _unturnedSequence;
    Spectrum _delayedSequence;
    Spectrum _advancedSequence;
    /// The folds times the conjugates of their sequences, by frequency, summed over all that has been gathered.
    Spectrum _products;
    RealFft _fft;
    AnalyticFft _everyDelay;
};

}  // namespace platform::mark
