#pragma once

#include "Output.h"
#include "Sheet.h"

namespace bake {

/// Bakes a sheet, at each scale, into the folder that it names: atlases NAME, NAME-2 and so on, or loose pictures.
void bakeSheet(const Sheet& sheet, Output& output);

/// Bakes an episode's sheet into `x<scale>/assets.xml` and `assets.atf`. The app reads one page only.
void bakeEpisodeSheet(const Sheet& sheet, Output& output);

}  // namespace bake
