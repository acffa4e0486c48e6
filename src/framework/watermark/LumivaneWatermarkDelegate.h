#pragma once

#include "framework/watermark/IWatermarkDelegate.h"
#include "platform/runtime/Object.h"

namespace lv {

class LumivaneWatermark;

/// Drives the watermark extension for `WatermarkManager`. The extension is opened at first need, and detection
/// starts as soon as both counts of bits are known.
class LumivaneWatermarkDelegate : public platform::Object, public IWatermarkDelegate {
public:
    explicit LumivaneWatermarkDelegate(int payloadBits = NOT_SET, int timestampBits = NOT_SET)
        : _payloadBits(payloadBits), _timestampBits(timestampBits) {}

    /// These two count from the next start.
    void setPayloadBits(int bits) { _payloadBits = bits; }
    void setTimestampBits(int bits) { _timestampBits = bits; }

    bool isSupported() const override;
    void init() override { isReady(); }
    void shutdown() override;
    void reset() override;
    void resetDataForNewContent() override;
    void startRecord() override;
    void stopRecord() override;
    void startDetection(int payloadBits = NOT_SET, int timestampBits = NOT_SET) override;
    void stopDetection() override;
    void setAudioMonitorThreshold(double amplitude) override;
    bool isDetecting() const override { return _isDetecting; }
    void deleteAllEvents() override;
    void loadEventsFromXML(const std::string& xml, bool needsLoadRequest = false) override;
    void createEventWithID(const std::string& id, const std::string& type, double start, double end) override;
    void setTimeOffset(double seconds) override;

private:
    /// Makes it so: opens the extension, and starts detection if it can.
    void isReady();
    bool knowsBits() const { return _payloadBits >= 0 && _timestampBits >= 0; }
    void start();

    int _payloadBits;
    int _timestampBits;
    double _timeOffset = 0;
    bool _isDetecting = false;
    platform::Ref<LumivaneWatermark> _wm;
};

}  // namespace lv
