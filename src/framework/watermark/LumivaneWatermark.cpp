#include "framework/watermark/LumivaneWatermark.h"

#include <algorithm>

#include "platform/runtime/Application.h"
#include "platform/runtime/Number.h"

namespace lv {

using platform::Event;
using platform::ExtensionContext;

namespace {

WatermarkEvent atTime(std::string_view code, double seconds) {
    WatermarkEvent event(code);
    event.timestamp = seconds;
    return event;
}

/// From "id#-#type#-#seconds".
WatermarkEvent timedEvent(std::string_view code, std::string_view level) {
    const auto takePiece = [&level] {
        constexpr std::string_view SEPARATOR = "#-#";
        const std::string_view piece = level.substr(0, level.find(SEPARATOR));
        level.remove_prefix(std::min(piece.size() + SEPARATOR.size(), level.size()));
        return piece;
    };
    WatermarkEvent event(code);
    event.eventid = takePiece();
    event.eventtype = takePiece();
    const double seconds = platform::readNumber(takePiece());
    event.timestamp = seconds > 0 ? seconds : 0;
    return event;
}

std::optional<WatermarkEvent> translate(const std::string& code, const std::string& level) {
    using E = WatermarkEvent;
    if (code == E::VIDEO_TIME) {
        const double seconds = platform::readNumber(level);
        return seconds >= 0 ? std::optional(atTime(code, seconds)) : std::nullopt;
    }
    if (code == E::RESYNC) {
        return atTime(code, platform::readNumber(level));
    }
    if (code == E::EVENT_START || code == E::EVENT_END) {
        return timedEvent(code, level);
    }
    if (code == E::CONTENT_FOUND) {
        return E(code, E::Content{platform::readNumber(level)});
    }
    if (code == E::AUDIO_MONITOR_EVENT) {
        return E(code, E::AudioMonitor{level});
    }
    if (code == E::CONFIDENCE_LEVEL) {
        return E(code, E::Confidence{level});
    }
    if (code == E::XML_LOADED) {
        return E(code, level);
    }
    if (code == E::LOST_SYNC || code == E::FIRST_SYNC || code == E::MIC_PERMISION_DENIED) {
        return E(code);
    }
    return std::nullopt;
}

}  // namespace

LumivaneWatermark::LumivaneWatermark() : _context(ExtensionContext::create(EXTENSION_ID)) {
    listen(platform::application(), platform::Application::EXITING, [this] {
        _statusListener.cancel();
        _context->dispose();
    });
    _statusListener = listen(*_context, ExtensionContext::STATUS,
                             [this](Event& event) { onStatus(*event.data<ExtensionContext::Status>()); });
}

void LumivaneWatermark::startDetection(std::uint32_t payloadID, std::uint32_t timestampKey) {
    _context->call("Lvw_startDetection", {payloadID, timestampKey});
}

void LumivaneWatermark::stopDetection() {
    _statusListener.cancel();
    _context->call("Lvw_stopDetection", {});
}

void LumivaneWatermark::startMic() {
    _context->call("Lvw_startMic", {});
}

void LumivaneWatermark::stopMic() {
    _context->call("Lvw_stopMic", {});
}

void LumivaneWatermark::reset() {
    _context->call("Lvw_reset", {});
}

void LumivaneWatermark::reloadDataForNewContent() {
    _context->call("Lvw_reloadDataForNewContent", {});
}

void LumivaneWatermark::setAudioMonitorThreshold(double minValue) {
    _context->call("Lvw_setAudioMonitorThreshold", {minValue});
}

void LumivaneWatermark::setTimeOffset(double value) {
    _context->call("Lvw_setTimeOffset", {value});
}

void LumivaneWatermark::loadEventsFromXML(const std::string& xmlString) {
    _context->call("Lvw_loadEventsFromXML", {xmlString});
}

void LumivaneWatermark::loadEventsFromXMLFile(const std::string& filepath) {
    _context->call("Lvw_loadEventsFromFile", {filepath});
}

void LumivaneWatermark::CreateEventWithID(const std::string& id, const std::string& eventType, double startTime,
                                          double endTime) {
    _context->call("Lvw_createEventWithID", {id, eventType, startTime, endTime});
}

void LumivaneWatermark::CreateEvent(const std::string& eventType, double startTime, double endTime) {
    _context->call("Lvw_createEvent", {eventType, startTime, endTime});
}

void LumivaneWatermark::updateEvent(const std::string& id, const std::string& eventType, double startTime,
                                    double endTime) {
    _context->call("Lvw_updateEvent", {id, eventType, startTime, endTime});
}

void LumivaneWatermark::DeleteEvent(const std::string& id) {
    _context->call("Lvw_deleteEvent", {id});
}

void LumivaneWatermark::DeleteAllEvents() {
    _context->call("Lvw_deleteAllEvents", {});
}

EventData LumivaneWatermark::readEvent() {
    EventData event;
    event.eventType = std::get<std::string>(_context->call("Lvw_ReadEventType", {}));
    event.endTime = std::get<double>(_context->call("Lvw_ReadEventEndTime", {}));
    event.startTime = std::get<double>(_context->call("Lvw_ReadEventStartTime", {}));
    return event;
}

void LumivaneWatermark::dispose() {
    reset();
    stopMic();
    stopDetection();
    _context->dispose();
    EventDispatcher::dispose();
}

void LumivaneWatermark::onStatus(const ExtensionContext::Status& status) {
    if (!status.code || !status.level) {
        return;
    }
    if (std::optional<WatermarkEvent> event = translate(*status.code, *status.level)) {
        dispatchEvent(*event);
    }
}

}  // namespace lv
