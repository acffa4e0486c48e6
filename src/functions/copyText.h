#pragma once

#include <pugixml.hpp>
#include <string_view>

#include "platform/runtime/Text.h"

namespace qm {

/// The `fontSize` of an element of the configuration's copy: 30 unless that is a whole number above 0.
inline double fontSizeOf(pugi::xml_node copy) {
    const int size = copy.child("fontSize").text().as_int();
    return size > 0 ? size : 30;
}

/// The text of the `slide` child of that number, counted from 0; empty when there is none.
inline std::string_view slideText(pugi::xml_node slides, int number) {
    for (const auto slide : slides.children("slide")) {
        if (number-- == 0) {
            return platform::trimmed(slide.child_value());
        }
    }
    return {};
}

}  // namespace qm
