#pragma once

#include <pugixml.hpp>
#include <string>

#include "Synth.h"

namespace bake {

/// How espeak-ng is to speak.
struct Speaker {
    std::string voice;
    int speed = 0;  ///< Words a minute.
    int pitch = 0;  ///< From 0 to 99.
};

/// From an element's `voice`, `speed` and `pitch`, each of which has a default.
Speaker speakerOf(pugi::xml_node element);

/// Ends with the last word, not with the pause after it.
Samples speak(const std::string& text, const Speaker& speaker);

}  // namespace bake
