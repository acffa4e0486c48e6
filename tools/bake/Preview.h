#pragma once

#include "Sheet.h"

namespace bake {

/// A labelled contact sheet of the named pictures, or of all when `names` is empty.
Bitmap preview(const Sheet& sheet, const std::vector<std::string>& names, double scale);

}  // namespace bake
