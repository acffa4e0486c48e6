#pragma once

#include <set>

#include "platform/measure/Measurement.h"
#include "platform/measure/MeasurementCache.h"
#include "platform/runtime/Object.h"

namespace platform {

struct HttpResponse;

enum class TransmissionMode { DEFAULT, NEVER };

struct OutboxLimits {
    /// Beyond either of these two, the oldest measurements are dropped.
    int maxMeasurements = 2000;
    int maxBatchFiles = 100;
    int expiryDays = 31;
    /// The wait after a failure starts at a few seconds and doubles up to this.
    int minutesToRetry = 1;
    /// After so many failures in a row, a new measurement no longer cuts that wait short.
    int maxFlushesInARow = 100;
    /// How long a measurement that was held back waits for the cache to be sent by itself; 0 for ever.
    int flushingIntervalSeconds = 0;
};

/// Delivers measurements one at a time and in order, each as one GET of the address with its labels as the query.
///
/// A measurement is on the device from the moment it is taken until the collector has answered, so an outage or a
/// restart loses none. Only one whose answer never arrives is sent again, and then unchanged, id and all.
class Outbox : public Object {
public:
    /// The cache lies in "measurements/<name>/" of the documents folder.
    explicit Outbox(std::string_view name);

    const std::string& address() const { return _address; }
    void setAddress(std::string address) { _address = std::move(address); }

    /// `NEVER` puts new measurements into the cache without sending them.
    void allowLiveTransmission(TransmissionMode mode) { _live = mode; }
    /// `NEVER` leaves the cache alone until `flush`.
    void allowOfflineTransmission(TransmissionMode mode) { _offline = mode; }
    TransmissionMode liveTransmission() const { return _live; }
    TransmissionMode offlineTransmission() const { return _offline; }

    void add(const MeasurementLabels& labels);

    /// Sends the cache now, whatever the transmission modes.
    void flush();
    /// Forgets every waiting measurement that has this label. One that is on its way may still arrive.
    void withdraw(const std::string& key, const std::string& value);

    std::size_t waiting() const { return _cache.entries().size(); }

    OutboxLimits limits;

private:
    void flushIfAllowed();
    void trim();
    void sendNext();
    void answered(std::int64_t number, const HttpResponse& response);

    MeasurementCache _cache;
    std::string _address;
    TransmissionMode _live = TransmissionMode::DEFAULT;
    TransmissionMode _offline = TransmissionMode::DEFAULT;
    /// The cache entries that are to go now.
    std::set<std::int64_t> _due;
    int _failuresInARow = 0;
    Handle _request;
    Handle _nextFlush;
};

}  // namespace platform
