#pragma once

#include "core/Prelude.h"
#include "platform/runtime/Trace.h"

namespace qm {

struct QMLogger {
    QMLogger() = delete;

    /// One trace line: the caller, an upper-case tag ending in a colon, then the values.
    template <class... Values>
    static void log(const Values&... values) {
        trace(values...);
    }
};

}  // namespace qm
