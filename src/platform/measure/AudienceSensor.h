#pragma once

#include <vector>

#include "platform/measure/Measurement.h"
#include "platform/runtime/Object.h"

namespace platform {

class PlayerMeta {
public:
    virtual ~PlayerMeta() = default;

    virtual std::string playerName() const = 0;
    virtual std::string playerVersion() const = 0;
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
};

/// What the sensor asks about a stream while it is open.
class StreamAdapter {
public:
    virtual ~StreamAdapter() = default;

    virtual std::chrono::seconds position() const = 0;
    virtual std::chrono::seconds duration() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual const PlayerMeta& meta() const = 0;
};

/// One viewing. It reads the adapter once a second, and reports when it opens, every minute and when it is stopped.
/// Besides the stream's attributes and facts, a report carries "m_viewed": the stretches of the content seen so far,
/// in seconds, such as "0-12,40-55".
class AudienceStream : public Object {
public:
    AudienceStream(StreamAdapter& adapter, MeasurementLabels labels);

    /// Sends the last report, once. The adapter is not read again.
    void stop();

private:
    struct Stretch {
        std::chrono::seconds from;
        std::chrono::seconds to;
    };

    void sample();
    void report(const std::string& state);

    StreamAdapter& _adapter;
    MeasurementLabels _labels;
    std::vector<Stretch> _viewed;
    int _reports = 0;
};

/// Measures video viewing for the TV-audience panel, and reports to the host of the setting `audienceHost`.
class AudienceSensor {
public:
    static constexpr char VERSION[] = "1.0.0";

    explicit AudienceSensor(std::string siteCode) : _siteCode(std::move(siteCode)) {}

    /// Opens a stream, which lasts until it is stopped or released. The adapter must last as long.
    Ref<AudienceStream> track(StreamAdapter& adapter, MeasurementLabels attributes);

    /// Stops every stream.
    void unload();

    /// Marks the reports of streams opened from now on as tests, for the panel to leave out.
    bool debug = false;

private:
    std::string _siteCode;
    std::vector<std::weak_ptr<AudienceStream>> _streams;
};

}  // namespace platform
