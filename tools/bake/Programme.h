#pragma once

#include <iosfwd>

#include "Support.h"
#include "Synth.h"

namespace bake {

/// An episode's soundtrack, not yet marked: the script's host over its music, in step with the episode's events.
/// `transcript` gets "FROM TO TEXT" for each line spoken, in seconds.
Samples performProgramme(const fs::path& script, const fs::path& episodeFolder, std::ostream& transcript);

}  // namespace bake
