#pragma once

#include "platform/detector/Ear.h"
#include "platform/detector/ExtensionContext.h"
#include "platform/detector/ProgrammeClock.h"

namespace platform {

/// The audio-watermark extension, whose functions begin with "Lvw_". It owns the microphone and the programme clock.
///
/// The mark has one format, so the payload id and timestamp key of Lvw_startDetection select nothing.
/// "audioMonitorEvent" comes only once a threshold has been set, for sound that reaches it. A fix is either sure or
/// not reported, so there is no "confidenceLevel". An event document has `event` elements under its root, with the
/// attributes `id`, `type`, and `begin` and `end` in seconds or as programme-time text; "xmlLoaded" follows it on the
/// next frame. The Lvw_ReadEvent functions describe the event that started last.
class WatermarkDetector : public ExtensionContext {
public:
    static constexpr std::string_view EXTENSION_ID = "tv.lumivane.watermark.LumivaneWatermark";

    WatermarkDetector();

    Value call(std::string_view function, const Arguments& arguments) override;
    void dispose() override;

private:
    void startDetection();
    void stopDetection();
    void startMic();
    void stopMic();
    void loadEvents(const std::string& document);
    void loadEventsFromFile(const std::string& path);

    void tick();
    void follow(const DetectorCue& cue);
    void hear(const mark::Fix& fix, Seconds heardAt);
    void raise(const std::string& code, const std::string& level);

    ProgrammeClock _clock;
    Ref<Ear> _ear;
    Handle _ticking;
    std::optional<double> _monitorThreshold;
    /// From the first cue on, a script says what is heard.
    bool _scripted = false;
    std::optional<cue::Hear> _scriptedSound;
};

}  // namespace platform
