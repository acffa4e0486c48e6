#pragma once

#include <string>

#include "platform/runtime/Event.h"

namespace lv {

/// One status event of the detector, whose code is the event's type. It has the fields that its code calls for.
class WatermarkEvent : public platform::Event {
public:
    /// Data: `AudioMonitor`.
    static constexpr std::string_view AUDIO_MONITOR_EVENT = "audioMonitorEvent";
    /// Data: `Confidence`.
    static constexpr std::string_view CONFIDENCE_LEVEL = "confidenceLevel";
    static constexpr std::string_view VIDEO_TIME = "videoTime";
    static constexpr std::string_view LOST_SYNC = "syncLost";
    static constexpr std::string_view FIRST_SYNC = "syncFirst";
    static constexpr std::string_view RESYNC = "resync";
    /// Data: `Content`.
    static constexpr std::string_view CONTENT_FOUND = "contentFound";
    /// Data: a `std::string`.
    static constexpr std::string_view XML_LOADED = "xmlLoaded";
    static constexpr std::string_view EVENT_START = "eventStart";
    static constexpr std::string_view EVENT_END = "eventEnd";
    static constexpr std::string_view MIC_PERMISION_DENIED = "micdenied";

    struct AudioMonitor {
        std::string audioMonitorEvent;
    };

    struct Confidence {
        std::string confidenceLevel;
    };

    struct Content {
        double contentID;
    };

    explicit WatermarkEvent(std::string_view type, std::any data = {}) : Event(type, true, std::move(data)) {}

    std::string eventid;
    std::string eventtype;
    /// Programme time in seconds.
    double timestamp = 0;
};

}  // namespace lv
