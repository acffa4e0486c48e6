#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "sim/Material.h"

/// Recorded speech, music and words from Debian packages that `bench/run detector` installs. These throw
/// std::runtime_error if a recording is missing.
namespace sim {

/// Lines spoken in turns by the set's two actors, with the gaps that `gap` draws between them.
Sound dialogue(HostSet set, double seconds, const std::function<double()>& gap, Dice& dice);

/// The set's half of the pieces of music, every other one, each with all its versions.
std::vector<std::filesystem::path> scoresOf(HostSet set);

/// Pieces of `count` tracks, one after another, each from a little way in. Short tracks (fanfares) are passed over.
Sound medley(const std::vector<std::filesystem::path>& tracks, std::size_t count, double seconds);

/// Two streams of recorded words and syllables at once, in voices and languages that no host of either set holds,
/// each set from languages of its own.
Sound talkers(HostSet set, Dice& dice);

}  // namespace sim
