#pragma once

#include <optional>

#include "platform/media/Sound.h"

namespace platform {

/// The settings for loading a sound from an address.
struct SoundLoadContext {
    /// A longer download fails.
    std::uint64_t maxBytes = std::uint64_t{32} << 20U;
};

/// Loads the sound at a file, http or https address. `done` is called on a later frame unless `owner` has gone; after a
/// failure, which is traced, it gets none.
void loadSound(Object& owner, const std::string& url, SoundLoadContext context,
               std::function<void(std::optional<Sound>)> done);

}  // namespace platform
