#pragma once

#include <string>

namespace lv {

/// The detector behind `WatermarkManager`, to which it reports through the manager's `handle` operations.
class IWatermarkDelegate {
public:
    /// A count of bits that has not been given.
    static constexpr int NOT_SET = -1;

    virtual ~IWatermarkDelegate() = default;

    virtual bool isSupported() const = 0;
    virtual void init() = 0;
    virtual void shutdown() = 0;
    virtual void reset() = 0;
    virtual void resetDataForNewContent() = 0;
    virtual void startRecord() = 0;
    virtual void stopRecord() = 0;
    virtual void startDetection(int payloadBits = NOT_SET, int timestampBits = NOT_SET) = 0;
    virtual void stopDetection() = 0;
    virtual void setAudioMonitorThreshold(double amplitude) = 0;
    virtual bool isDetecting() const = 0;
    virtual void deleteAllEvents() = 0;
    virtual void loadEventsFromXML(const std::string& xml, bool needsLoadRequest = false) = 0;
    /// Times are seconds of programme time.
    virtual void createEventWithID(const std::string& id, const std::string& type, double start, double end) = 0;
    /// Programme time is the watermark's clock plus this many seconds.
    virtual void setTimeOffset(double seconds) = 0;
};

}  // namespace lv
