#pragma once

#include "ClipArt.h"
#include "Output.h"

namespace bake {

/// Bakes the recipe NAME.xml into NAME.mp4 and the smaller low/NAME.mp4.
void bakeFilm(const fs::path& recipe, ClipArt& clipArt, Output& output);

}  // namespace bake
