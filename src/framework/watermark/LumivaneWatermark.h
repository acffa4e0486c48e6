#pragma once

#include "framework/watermark/ProgrammeTime.h"
#include "framework/watermark/WatermarkEvent.h"
#include "platform/detector/ExtensionContext.h"

namespace lv {

/// One event of the detector's table. Times are seconds of programme time.
struct EventData {
    std::string eventType;
    double startTime = 0;
    double endTime = 0;
};

/// The only code that talks to the watermark extension: an operation for each native function, and a
/// `WatermarkEvent` for each status event. Errors of the extension reach the caller.
class LumivaneWatermark : public platform::EventDispatcher {
public:
    /// Throws when the device lacks the extension.
    LumivaneWatermark();

    static bool isSupported() { return true; }
    static std::string timeToString(double seconds) { return formatProgrammeTime(seconds); }
    static double convertStrTime(std::string_view text) { return parseProgrammeTime(text); }

    void startDetection(std::uint32_t payloadID = 4, std::uint32_t timestampKey = 12);
    /// No status event is handled after this, even if detection is started again.
    void stopDetection();
    void startMic();
    void stopMic();
    void reset();
    void reloadDataForNewContent();
    void setAudioMonitorThreshold(double minValue);
    void setTimeOffset(double value);

    void loadEventsFromXML(const std::string& xmlString);
    void loadEventsFromXMLFile(const std::string& filepath);
    void CreateEventWithID(const std::string& id, const std::string& eventType, double startTime, double endTime);
    void CreateEvent(const std::string& eventType, double startTime, double endTime);
    void updateEvent(const std::string& id, const std::string& eventType, double startTime, double endTime);
    void DeleteEvent(const std::string& id);
    void DeleteAllEvents();
    EventData readEvent();

    void dispose() override;

protected:
    static constexpr std::string_view EXTENSION_ID = "tv.lumivane.watermark.LumivaneWatermark";

private:
    void onStatus(const platform::ExtensionContext::Status& status);

    platform::Ref<platform::ExtensionContext> _context;
    platform::Handle _statusListener;
};

}  // namespace lv
