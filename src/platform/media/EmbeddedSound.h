#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

/// Sound that is compiled into the app: one channel, ready to play.
struct EmbeddedSound {
    static constexpr int RATE = 48000;

    std::string_view name;
    std::span<const std::int16_t> samples;
};

}  // namespace platform
