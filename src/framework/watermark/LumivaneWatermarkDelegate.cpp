#include "framework/watermark/LumivaneWatermarkDelegate.h"

#include <cmath>

#include "framework/analytics/Analytics.h"
#include "framework/watermark/LumivaneWatermark.h"
#include "framework/watermark/WatermarkManager.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Trace.h"

namespace lv {

namespace {

using E = WatermarkEvent;

void onAudioMonitorEvent(WatermarkManager& hub, const E& event) {
    const std::string& amplitude = event.data<E::AudioMonitor>()->audioMonitorEvent;
    if (amplitude.empty()) {
        Analytics::logWarning("Failed to receive audioMonitorEvent from audioMonitorEvent!");
    } else {
        hub.handleAudioMonitorEvent(platform::readNumber(amplitude));
    }
    Analytics::logInfo("onAudioMonitorEvent = " + amplitude);
}

void onConfidenceLevel(WatermarkManager& hub, const E& event) {
    const std::string& level = event.data<E::Confidence>()->confidenceLevel;
    if (level.empty()) {
        Analytics::logWarning("Failed to receive confidenceLevel from confidence level event!");
    } else {
        hub.handleConfidenceLevelChange(level);
    }
}

void onContentFound(WatermarkManager& hub, const E& event) {
    const double contentID = event.data<E::Content>()->contentID;
    if (contentID == 0 || std::isnan(contentID)) {
        Analytics::logWarning("Failed to receive contentID from content found event!");
    } else {
        hub.handleConentFound(contentID);
    }
}

struct Route {
    std::string_view type;
    void (*report)(WatermarkManager& hub, const E& event);
};

constexpr Route ROUTES[] = {
    {E::AUDIO_MONITOR_EVENT, onAudioMonitorEvent},
    {E::CONFIDENCE_LEVEL, onConfidenceLevel},
    {E::CONTENT_FOUND, onContentFound},
    {E::VIDEO_TIME, [](auto& hub, const E& e) { hub.handleHeartbeatUpdate(e.timestamp); }},
    {E::XML_LOADED, [](auto& hub, const E&) { hub.handleXMLLoaded(); }},
    {E::EVENT_START, [](auto& hub, const E& e) { hub.handleEventStarted(e.eventid, e.eventtype, e.timestamp); }},
    {E::EVENT_END, [](auto& hub, const E& e) { hub.handleEventEnded(e.eventid, e.eventtype, e.timestamp); }},
    {E::LOST_SYNC, [](auto& hub, const E&) { hub.handleLostSync(); }},
    {E::FIRST_SYNC, [](auto& hub, const E&) { hub.handleFirstSync(); }},
    {E::RESYNC, [](auto& hub, const E& e) { hub.handleResync(e.timestamp); }},
    {E::MIC_PERMISION_DENIED, [](auto& hub, const E&) { hub.handleMicError(); }},
};

}  // namespace

bool LumivaneWatermarkDelegate::isSupported() const {
    return LumivaneWatermark::isSupported();
}

void LumivaneWatermarkDelegate::shutdown() {
    if (!_wm) {
        return;
    }
    for (const Route& route : ROUTES) {
        stopListening(*_wm, route.type);
    }
    stopDetection();
    _wm.reset();
}

void LumivaneWatermarkDelegate::reset() {
    if (_wm) {
        _wm->reset();
        _wm->setTimeOffset(_timeOffset);
    }
}

void LumivaneWatermarkDelegate::resetDataForNewContent() {
    if (_wm) {
        _wm->reloadDataForNewContent();
        _wm->setTimeOffset(_timeOffset);
    }
}

void LumivaneWatermarkDelegate::startRecord() {
    isReady();
    if (!_isDetecting) {
        _wm->startMic();
        _isDetecting = true;
    }
}

void LumivaneWatermarkDelegate::stopRecord() {
    if (_wm && _isDetecting) {
        _wm->stopMic();
        _isDetecting = false;
    }
}

void LumivaneWatermarkDelegate::startDetection(int payloadBits, int timestampBits) {
    isReady();
    _payloadBits = payloadBits >= 0 ? payloadBits : _payloadBits;
    _timestampBits = timestampBits >= 0 ? timestampBits : _timestampBits;
    if (knowsBits()) {
        start();
    } else if (_isDetecting) {
        stopDetection();
    }
}

void LumivaneWatermarkDelegate::stopDetection() {
    if (_wm) {
        _wm->stopDetection();
    }
    _isDetecting = false;
}

void LumivaneWatermarkDelegate::setAudioMonitorThreshold(double amplitude) {
    isReady();
    _wm->setAudioMonitorThreshold(amplitude);
}

void LumivaneWatermarkDelegate::deleteAllEvents() {
    if (_wm) {
        _wm->DeleteAllEvents();
    }
}

void LumivaneWatermarkDelegate::loadEventsFromXML(const std::string& xml, bool /*needsLoadRequest*/) {
    if (_wm) {
        _wm->loadEventsFromXML(xml);
    }
}

void LumivaneWatermarkDelegate::createEventWithID(const std::string& id, const std::string& type, double start,
                                                  double end) {
    if (_wm) {
        _wm->CreateEventWithID(id, type, start, end);
    }
}

void LumivaneWatermarkDelegate::setTimeOffset(double seconds) {
    _timeOffset = seconds;
    if (_wm) {
        _wm->setTimeOffset(seconds);
    }
}

void LumivaneWatermarkDelegate::isReady() {
    if (!_wm) {
        _wm = platform::make<LumivaneWatermark>();
        for (const Route& route : ROUTES) {
            listen(*_wm, route.type,
                   [&route](platform::Event& event) { route.report(WatermarkManager::instance(), event.as<E>()); });
        }
    }
    if (!_isDetecting && knowsBits()) {
        platform::trace("Lumivane WM starting detection with payload bits {0} and timestamp bits {1} ...", _payloadBits,
                        _timestampBits);
        start();
    }
}

void LumivaneWatermarkDelegate::start() {
    _wm->startDetection(_payloadBits, _timestampBits);
    _wm->setTimeOffset(_timeOffset);
    _isDetecting = true;
}

}  // namespace lv
