#include "platform/measure/ApplicationTag.h"

#include <fmt/core.h>

#include <nlohmann/json.hpp>

#include "platform/runtime/Application.h"
#include "platform/runtime/NamedStore.h"
#include "platform/runtime/Text.h"

namespace platform {
namespace {

constexpr Seconds KEEP_ALIVE_PERIOD = 30min;

}  // namespace

ApplicationTag::ApplicationTag() {
    loadIdentity();
    setCustomerC2({});
}

void ApplicationTag::loadIdentity() {
    const NamedStore store("measurement");
    auto identity = store.get("identity");
    const bool isSound = identity.is_object() && identity["token"].is_string() &&
                         identity["genesis"].is_number_integer() && identity["launches"].is_number_unsigned();
    if (!isSound) {
        identity = {{"token", randomToken()}, {"genesis", measurementTime()}, {"launches", 0}};
    }
    _installToken = identity["token"];
    _genesis = identity["genesis"];
    _launch = std::int64_t{identity["launches"].get<std::uint32_t>()} + 1;
    identity["launches"] = _launch;
    store.set("identity", identity);
}

void ApplicationTag::setCustomerC2(std::string account) {
    _account = std::move(account);
    setPixelURL(fmt::format("https://{}/p?", settings().get("secureCollectionHost")));
}

void ApplicationTag::setPixelURL(std::string url) {
    constexpr std::string_view PLAIN = "http:";
    _pixelUrl = std::move(url);
    _outbox.setAddress(_secure && _pixelUrl.starts_with(PLAIN) ? "https:" + _pixelUrl.substr(PLAIN.size()) : _pixelUrl);
}

void ApplicationTag::setSecure(bool secure) {
    _secure = secure;
    setPixelURL(_pixelUrl);
}

std::string ApplicationTag::getVisitorID() const {
    return fmt::format("{:016x}", digest(_publisherSecret + _installToken));
}

void ApplicationTag::setKeepAliveEnabled(bool enabled) {
    const auto keepAlive = [this] {
        if (isInUse()) {
            measure("keep-alive", {});
        }
    };
    _keepAlive = enabled ? every(KEEP_ALIVE_PERIOD, keepAlive) : Handle();
}

void ApplicationTag::errorHandlingEnabled(bool enabled) {
    _errorListener =
        enabled ? listen(application(), Application::UNCAUGHT_ERROR, [this] { measure("error", {}); }) : Handle();
}

void ApplicationTag::measure(const std::string& type, const MeasurementLabels& labels) {
    MeasurementLabels all = _labels;
    applyLabels(all, labels);
    applyLabels(all, {
                         {"m_type", type},
                         {"m_id", fmt::format("{}.{}", _launch, ++_count)},
                         {"m_time", std::to_string(measurementTime())},
                         {"m_visitor", getVisitorID()},
                         {"m_account", _account},
                         {"m_app", _appName},
                         {"m_version", VERSION},
                     });
    _outbox.add(all);
}

void ApplicationTag::withdrawEvents() {
    _outbox.withdraw("m_type", "view");
    _outbox.withdraw("m_type", "hidden");
}

void ApplicationTag::onEnterForeground() {
    if (!_foregroundSince) {
        _foregroundSince = loop().now();
        measure("foreground", {});
    }
}

void ApplicationTag::onExitForeground() {
    if (const auto since = std::exchange(_foregroundSince, std::nullopt)) {
        const auto spent = std::chrono::round<std::chrono::milliseconds>(loop().now() - *since);
        measure("background", {{"m_foreground_ms", std::to_string(spent.count())}});
    }
}

}  // namespace platform
