#pragma once

#include "Output.h"
#include "Synth.h"

namespace bake {

/// Performs the `<part>` and `<say>` children of a `<sound>` element. Throws for a recipe that is wrong.
Samples perform(pugi::xml_node recipe);

/// Bakes a table of recipes into EmbeddedSounds.h and .cpp, which are compiled into the app.
void bakeSounds(const fs::path& table, Output& output);

/// The bytes of a WAV file.
std::string wav(const Samples& sound);

/// Writes NAME.wav for every recipe of a table, to listen to.
void audition(const fs::path& table, Output& output);

}  // namespace bake
