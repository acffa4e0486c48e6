#pragma once

#include <string_view>

#include "platform/scene/Texture.h"

namespace platform {

/// None when the data is not a sound PNG, or is larger than a GPU can be relied on to take. Safe on any thread.
std::optional<Bitmap> decodePng(std::string_view data);

/// Encodes an opaque picture.
std::string encodePng(const Bitmap& bitmap);

}  // namespace platform
