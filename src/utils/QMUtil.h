#pragma once

#include "platform/runtime/Text.h"

namespace qm {

struct QMUtil {
    QMUtil() = delete;

    /// Turns every right single quotation mark into an apostrophe.
    static std::string filterString(std::string_view text) { return platform::replaceAll(text, "\u2019", "'"); }
};

}  // namespace qm
