#pragma once

#include "Output.h"

namespace bake {

/// Bakes every bitmap font of a font list, at each scale, into NAME.fnt and NAME.png.
void bakeFonts(const fs::path& list, Output& output);

}  // namespace bake
