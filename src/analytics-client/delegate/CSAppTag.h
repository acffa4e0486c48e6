/*
 * Forwards each call to the application tag that ApplicationTag::inst() returns, and keeps nothing
 * of its own but the reference to it. What one wrapper sets, such as a label, an address or a
 * cache limit, is therefore what another wrapper reads. Transmission modes, flushing and cache
 * limits go through the tag's outbox, the rest to the tag itself.
 */
#pragma once

#include "analytics-client/Types.h"
#include "platform/measure/ApplicationTag.h"

namespace vantra {

/// A handle on the run's one application tag: every wrapper drives the same tag, which documents the operations.
class CSAppTag {
public:
    using Mode = platform::TransmissionMode;

    // ComScoreDelegate owns its wrapper through a pointer to this class, so a subclass is
    // destroyed correctly only because this is virtual.
    virtual ~CSAppTag() = default;

    // Virtual so that a subclass can report another version. ComScoreDelegate compares the result
    // with the one it supports and throws on a difference.
    virtual std::string getVersion() const { return platform::ApplicationTag::VERSION; }

    void setAppContext(Context context) { _tag.setAppContext(context); }
    void setAppName(const std::string& name) { _tag.setAppName(name); }
    void setCustomerC2(const std::string& id) { _tag.setCustomerC2(id); }
    // Call it after setCustomerC2, which resets the address.
    void setPixelURL(const std::string& url) { _tag.setPixelURL(url); }
    void setPublisherSecret(const std::string& secret) { _tag.setPublisherSecret(secret); }
    void setKeepAliveEnabled(bool enabled) { _tag.setKeepAliveEnabled(enabled); }
    void setSecure(bool secure) { _tag.setSecure(secure); }
    void errorHandlingEnabled(bool enabled) { _tag.errorHandlingEnabled(enabled); }

    std::string getAppName() const { return _tag.getAppName(); }
    std::string getCustomerC2() const { return _tag.getCustomerC2(); }
    std::string getPixelURL() const { return _tag.getPixelURL(); }
    std::string getPublisherSecret() const { return _tag.getPublisherSecret(); }
    std::string getVisitorID() const { return _tag.getVisitorID(); }
    std::int64_t getGenesis() const { return _tag.getGenesis(); }
    bool isKeepAliveEnabled() const { return _tag.isKeepAliveEnabled(); }
    bool isSecure() const { return _tag.isSecure(); }
    bool isErrorHandlingEnabled() const { return _tag.isErrorHandlingEnabled(); }

    // The delegate has no separate call for removing a label: it sets the label to empty text
    // here.
    void setLabel(const std::string& key, const std::string& value) { _tag.setLabel(key, value); }
    void setLabels(const Labels& labels) { _tag.setLabels(labels); }

    void view(const Labels& labels = {}) { _tag.view(labels); }
    void hidden(const Labels& labels = {}) { _tag.hidden(labels); }
    void start(const Labels& labels = {}) { _tag.start(labels); }
    void aggregate(const Labels& labels) { _tag.aggregate(labels); }

    void onEnterForeground() { _tag.onEnterForeground(); }
    void onExitForeground() { _tag.onExitForeground(); }
    void onUxActive() { _tag.onUxActive(); }
    void onUxInactive() { _tag.onUxInactive(); }

    // Live and offline transmission are set apart from each other; a caller that wants both to
    // change has to make both calls.
    void allowLiveTransmission(Mode mode) { _tag.outbox().allowLiveTransmission(mode); }
    void allowOfflineTransmission(Mode mode) { _tag.outbox().allowOfflineTransmission(mode); }
    Mode getLiveTransmissionMode() const { return _tag.outbox().liveTransmission(); }
    Mode getOfflineTransmissionMode() const { return _tag.outbox().offlineTransmission(); }
    void flushCache() { _tag.outbox().flush(); }

    int getCacheFlushingInterval() const { return limits().flushingIntervalSeconds; }
    int getCacheMaxBatchFiles() const { return limits().maxBatchFiles; }
    int getCacheMaxFlushesInARow() const { return limits().maxFlushesInARow; }
    int getCacheMaxMeasurements() const { return limits().maxMeasurements; }
    int getCacheMeasurementExpiry() const { return limits().expiryDays; }
    int getCacheMinutesToRetry() const { return limits().minutesToRetry; }

    // Like the setters below, writes straight into the shared limits with no range check, so a
    // caller has to pass a sensible number in the unit that the parameter names.
    void setCacheFlushingInterval(int seconds) { limits().flushingIntervalSeconds = seconds; }
    void setCacheMaxBatchFiles(int count) { limits().maxBatchFiles = count; }
    void setCacheMaxFlushesInARow(int count) { limits().maxFlushesInARow = count; }
    void setCacheMaxMeasurements(int count) { limits().maxMeasurements = count; }
    void setCacheMeasurementExpiry(int days) { limits().expiryDays = days; }
    void setCacheMinutesToRetry(int minutes) { limits().minutesToRetry = minutes; }

private:
    // Can be const and still give write access, because the constness of a wrapper does not extend
    // to the tag behind its reference member. The getters and the setters both rely on this.
    platform::OutboxLimits& limits() const { return _tag.outbox().limits; }

    // Bound when a wrapper is constructed and fixed from then on, which also means that one
    // wrapper cannot be assigned to another.
    platform::ApplicationTag& _tag = platform::ApplicationTag::inst();
};

}  // namespace vantra
