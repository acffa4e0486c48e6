#pragma once

#include <optional>

#include "platform/measure/Outbox.h"
#include "platform/runtime/Run.h"

namespace platform {

class DisplayObject;

/// Measures an app's use for the measurement service. Every measurement carries the persistent labels, then its own,
/// and these:
///
///     m_type     view, hidden, start, aggregate, stream, foreground, background, keep-alive or error
///     m_id       "<launch>.<count>": with m_visitor, tells a repeat from a new measurement
///     m_time     when it was taken, in milliseconds since the Unix epoch
///     m_visitor  m_account  m_app  m_version
class ApplicationTag : public Object, public Singleton<ApplicationTag> {
public:
    static constexpr char VERSION[] = "3.1505.26";

    ApplicationTag();

    /// A phone's tag would learn of the device through this; here `Device` tells all that is needed.
    void setAppContext(const DisplayObject*) {}
    void setAppName(std::string name) { _appName = std::move(name); }
    const std::string& getAppName() const { return _appName; }

    /// The account number. Also puts the beacon address back to the service's own.
    void setCustomerC2(std::string account);
    const std::string& getCustomerC2() const { return _account; }
    /// The beacon address.
    void setPixelURL(std::string url);
    const std::string& getPixelURL() const { return _pixelUrl; }
    /// Sends over HTTPS even where the beacon address says "http:".
    void setSecure(bool secure);
    bool isSecure() const { return _secure; }

    /// Goes into the visitor id, and is itself never sent or stored.
    void setPublisherSecret(std::string secret) { _publisherSecret = std::move(secret); }
    const std::string& getPublisherSecret() const { return _publisherSecret; }
    /// The same on every launch, but different for each publisher.
    std::string getVisitorID() const;
    /// When the tag first ran on this device, in milliseconds since the Unix epoch.
    std::int64_t getGenesis() const { return _genesis; }

    /// A measurement every half hour while the app is in use.
    void setKeepAliveEnabled(bool enabled);
    bool isKeepAliveEnabled() const { return _keepAlive.isActive(); }
    /// A measurement for each uncaught error.
    void errorHandlingEnabled(bool enabled);
    bool isErrorHandlingEnabled() const { return _errorListener.isActive(); }

    /// An empty value removes the persistent label.
    void setLabel(const std::string& key, const std::string& value) { setLabels({{key, value}}); }
    void setLabels(const MeasurementLabels& labels) { applyLabels(_labels, labels); }
    const MeasurementLabels& labels() const { return _labels; }

    /// Only `view` counts as a page view.
    void view(const MeasurementLabels& labels = {}) { measure("view", labels); }
    void hidden(const MeasurementLabels& labels = {}) { measure("hidden", labels); }
    void start(const MeasurementLabels& labels = {}) { measure("start", labels); }
    void aggregate(const MeasurementLabels& labels) { measure("aggregate", labels); }
    void measure(const std::string& type, const MeasurementLabels& labels);
    /// Forgets the `view` and `hidden` measurements that have not been delivered, for a user who has opted out.
    void withdrawEvents();

    void onEnterForeground();
    /// Reports the time spent in the foreground as "m_foreground_ms".
    void onExitForeground();
    /// Count things such as playback up and down, which keep an app in use while it is in the background.
    void onUxActive() { ++_activeUx; }
    void onUxInactive() { _activeUx = std::max(_activeUx - 1, 0); }
    bool isInUse() const { return _foregroundSince || _activeUx > 0; }

    Outbox& outbox() { return _outbox; }

private:
    void loadIdentity();

    Outbox _outbox{"application"};
    std::string _appName;
    std::string _account;
    std::string _pixelUrl;
    std::string _publisherSecret;
    bool _secure = false;
    MeasurementLabels _labels;

    std::string _installToken;
    std::int64_t _genesis = 0;
    std::int64_t _launch = 0;
    std::int64_t _count = 0;

    std::optional<Seconds> _foregroundSince;
    int _activeUx = 0;
    Handle _keepAlive;
    Handle _errorListener;
};

}  // namespace platform
