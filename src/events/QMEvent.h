#pragma once

#include "core/Prelude.h"
#include "platform/runtime/Event.h"

namespace qm {

class QMEvent : public Event {
public:
    /// The updater's check of the remote configuration has ended, well or badly.
    static constexpr std::string_view ASSETS_INIT_COMPLETE = "event_assets_init_complete";
    /// The user has dragged a popup away.
    static constexpr std::string_view POPUP_CLOSED = "event_popup_closed";

    using Event::Event;
};

}  // namespace qm
