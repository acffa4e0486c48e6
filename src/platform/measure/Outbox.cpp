#include "platform/measure/Outbox.h"

#include <algorithm>
#include <cmath>

#include "platform/net/Http.h"
#include "platform/runtime/Application.h"

namespace platform {
namespace {

constexpr Seconds FIRST_RETRY = 5s;

/// The collector finds fault with the measurement itself. Trying again would only hold up those behind it.
bool isRefusedForGood(int status) {
    constexpr int BAD_REQUEST = 400;
    constexpr int URI_TOO_LONG = 414;
    return status == BAD_REQUEST || status == URI_TOO_LONG;
}

std::string withQuery(const std::string& address, const std::string& query) {
    if (address.find('?') == std::string::npos) {
        return address + "?" + query;
    }
    return address + (address.ends_with('?') ? "" : "&") + query;
}

}  // namespace

Outbox::Outbox(std::string_view name) : _cache(documentsFolder() / "measurements" / name) {
    listen(application(), Application::NETWORK_CHANGE, [this] {
        if (device().network() != Network::down) {
            flushIfAllowed();
        }
    });
}

void Outbox::add(const MeasurementLabels& labels) {
    const auto number = _cache.add({measurementTime(), queryOf(labels)});
    trim();
    if (_live == TransmissionMode::NEVER) {
        if (limits.flushingIntervalSeconds > 0 && !_nextFlush.isActive()) {
            _nextFlush = after(Seconds(limits.flushingIntervalSeconds), [this] { flushIfAllowed(); });
        }
    } else if (_offline == TransmissionMode::NEVER) {
        _due.insert(number);
        sendNext();
    } else if (_failuresInARow < limits.maxFlushesInARow || !_nextFlush.isActive()) {
        flush();
    }
}

void Outbox::flush() {
    _nextFlush.cancel();
    trim();
    for (const auto& [number, entry] : _cache.entries()) {
        _due.insert(_due.end(), number);
    }
    sendNext();
}

void Outbox::withdraw(const std::string& key, const std::string& value) {
    const auto label = "&" + queryOf({{key, value}}) + "&";
    _cache.removeIf([&](const auto& entry) { return ("&" + entry.query + "&").find(label) != std::string::npos; });
}

void Outbox::flushIfAllowed() {
    if (_offline == TransmissionMode::DEFAULT) {
        flush();
    }
}

void Outbox::trim() {
    const std::chrono::milliseconds lifespan = std::chrono::days(limits.expiryDays);
    const auto capacity =
        std::min<std::int64_t>(limits.maxMeasurements, limits.maxBatchFiles * MeasurementCache::BATCH_SIZE);
    _cache.trim(capacity, measurementTime() - lifespan.count());
}

void Outbox::sendNext() {
    while (!_request.isActive() && !_address.empty() && !_due.empty()) {
        const auto number = _due.extract(_due.begin()).value();
        if (const auto found = _cache.entries().find(number); found != _cache.entries().end()) {
            _request = Http::inst().get(*this, {.url = withQuery(_address, found->second.query)},
                                        [this, number](const HttpResponse& response) { answered(number, response); });
        }
    }
}

void Outbox::answered(std::int64_t number, const HttpResponse& response) {
    // The status is the receipt: it counts even if the body after it was cut off.
    if (response.status / 100 == 2 || isRefusedForGood(response.status)) {
        _failuresInARow = 0;
        _cache.remove(number);
        sendNext();
        return;
    }
    _due.clear();
    const Seconds wait =
        std::min<Seconds>(FIRST_RETRY * std::exp2(_failuresInARow++), std::chrono::minutes(limits.minutesToRetry));
    _nextFlush = after(std::max(wait, FIRST_RETRY), [this] { flushIfAllowed(); });
}

}  // namespace platform
