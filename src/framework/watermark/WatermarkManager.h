#pragma once

#include "framework/watermark/IWatermarkDelegate.h"
#include "platform/runtime/EventDispatcher.h"
#include "platform/runtime/Run.h"

namespace lv {

/// The one place where the app hears the watermark detector. It passes requests on to its delegate, and ignores them
/// without one; it sends the delegate's reports on as events, and reports jumps in programme time.
class WatermarkManager : public platform::EventDispatcher, public platform::Singleton<WatermarkManager> {
public:
    /// Data: the amplitude, a `double`.
    static constexpr std::string_view AUDIO_MONITOR_EVENT = "audio_monitor_event";
    /// Data: a `std::string`.
    static constexpr std::string_view CONFIDENCE_LEVEL_CHANGED = "confidence_level_changed";
    static constexpr std::string_view LOST_SYNC = "lost_sync";
    static constexpr std::string_view FIRST_SYNC = "first_sync";
    /// Data: programme time in seconds, a `double`.
    static constexpr std::string_view RE_SYNC = "re_sync";
    /// Data: the episode's number, a `double`.
    static constexpr std::string_view CONTENT_FOUND = "content_found";
    /// Data: `TimedEvent`.
    static constexpr std::string_view EVENT_STARTED = "event_started";
    /// Data: `TimedEvent`.
    static constexpr std::string_view EVENT_ENDED = "event_ended";
    static constexpr std::string_view XML_LOADED = "xml_loaded";
    /// Data: programme time in seconds, a `double`.
    static constexpr std::string_view TIME_FIRST = "time_first";
    /// Data: the new time less the one before, a `double`.
    static constexpr std::string_view TIME_SHIFTED = "time_shifted";
    static constexpr std::string_view MIC_PERMISION_DENIED = "micdenied";

    struct TimedEvent {
        double timestamp;
        std::string eventID;
        std::string eventType;
    };

    static WatermarkManager& instance() { return inst(); }
    static bool isSupported();

    const std::shared_ptr<IWatermarkDelegate>& delegate() const { return _watermarkDelegate; }
    /// Shuts down the delegate that it replaces.
    void setDelegate(std::shared_ptr<IWatermarkDelegate> delegate);

    void init() { forward(&IWatermarkDelegate::init); }
    void shutdown() { forward(&IWatermarkDelegate::shutdown); }
    void reset();
    void startDetection(int payloadBits = IWatermarkDelegate::NOT_SET, int timestampBits = IWatermarkDelegate::NOT_SET);
    void stopDetection() { forward(&IWatermarkDelegate::stopDetection); }
    void startRecord() { forward(&IWatermarkDelegate::startRecord); }
    void stopRecord() { forward(&IWatermarkDelegate::stopRecord); }
    bool isDetecting() const { return _watermarkDelegate && _watermarkDelegate->isDetecting(); }
    void setAudioMonitorThreshold(double amplitude);
    void setTimeOffset(double seconds) { forward(&IWatermarkDelegate::setTimeOffset, seconds); }
    void deleteAllEvents() { forward(&IWatermarkDelegate::deleteAllEvents); }
    void loadEventsFromXML(const std::string& xml, bool needsLoadRequest = false);
    void createEventWithID(const std::string& id, const std::string& type, double start, double end);

    /// The last programme time reported, in seconds.
    double heartbeatTime() const { return _heartbeatTime; }
    bool reportedFirstHeartbeat() const { return _gotFirstHeartbeatTime; }
    bool isInLostSync() const { return _inLostSyncState; }

    // The delegate's reports.
    void handleHeartbeatUpdate(double time);
    void handleLostSync();
    void handleFirstSync() { dispatch(FIRST_SYNC); }
    void handleMicError() { dispatch(MIC_PERMISION_DENIED); }
    void handleXMLLoaded() { dispatch(XML_LOADED); }
    void handleResync(double time);
    void handleAudioMonitorEvent(double amplitude) { dispatch(AUDIO_MONITOR_EVENT, amplitude); }
    void handleConfidenceLevelChange(const std::string& level) { dispatch(CONFIDENCE_LEVEL_CHANGED, level); }
    void handleConentFound(double contentID) { dispatch(CONTENT_FOUND, contentID); }
    void handleEventStarted(const std::string& id, const std::string& type, double time);
    void handleEventEnded(const std::string& id, const std::string& type, double time);

private:
    template <class Request, class... Arguments>
    void forward(Request request, const Arguments&... arguments) {
        if (_watermarkDelegate) {
            std::invoke(request, *_watermarkDelegate, arguments...);
        }
    }

    void checkforTimeshift(double time);

    std::shared_ptr<IWatermarkDelegate> _watermarkDelegate;
    double _heartbeatTime = 0;
    bool _gotFirstHeartbeatTime = false;
    bool _inLostSyncState = false;
};

}  // namespace lv
