/*
 * Writes an event as bracketed text with its type, sound and bubbling; the last two fields are
 * constant.
 */
#include "sound/QWSoundEvent.h"

#include "platform/runtime/Trace.h"
#include "sound/QWSoundObject.h"

namespace qm {

std::string QWSoundEvent::toString() const {
    return fmt::format("[QWSoundEvent type=\"{}\" sound={} bubbles={} cancelable=false eventPhase=2]", type(),
                       platform::textForm(_sound), bubbles());
}

}  // namespace qm
