#include "platform/measure/AudienceSensor.h"

#include <fmt/core.h>

#include "platform/measure/Outbox.h"
#include "platform/runtime/Run.h"

namespace platform {
namespace {

constexpr Seconds SAMPLE_PERIOD = 1s;
constexpr Seconds REPORT_PERIOD = 1min;
/// A position that has moved further than this between two samples was sought, not watched.
constexpr std::chrono::seconds LONGEST_STEP = 3s;
/// Keeps a report within the length of an address. Older stretches were in earlier reports.
constexpr std::size_t MAX_STRETCHES = 100;

struct AudienceOutbox : Outbox {
    AudienceOutbox() : Outbox("audience") {
        setAddress(fmt::format("https://{}/viewing", settings().get("audienceHost")));
    }
};

}  // namespace

AudienceStream::AudienceStream(StreamAdapter& adapter, MeasurementLabels labels)
    : _adapter(adapter), _labels(std::move(labels)) {
    _labels["m_stream"] = randomToken();
    sample();
    report("open");
    every(SAMPLE_PERIOD, [this] { sample(); });
    every(REPORT_PERIOD, [this] { report("viewing"); });
}

void AudienceStream::stop() {
    if (!isDisposed()) {
        report("stopped");
        dispose();
    }
}

void AudienceStream::sample() {
    const auto position = _adapter.position();
    if (!_viewed.empty() && position >= _viewed.back().to && position <= _viewed.back().to + LONGEST_STEP) {
        _viewed.back().to = position;
    } else {
        _viewed.push_back({position, position});
    }
    if (_viewed.size() > MAX_STRETCHES) {
        _viewed.erase(_viewed.begin());
    }

    const auto& player = _adapter.meta();
    applyLabels(_labels, {
                             {"m_duration", std::to_string(_adapter.duration().count())},
                             {"m_size", fmt::format("{}x{}", _adapter.width(), _adapter.height())},
                             {"m_player", player.playerName()},
                             {"m_player_version", player.playerVersion()},
                             {"m_screen", fmt::format("{}x{}", player.screenWidth(), player.screenHeight())},
                         });
}

void AudienceStream::report(const std::string& state) {
    std::string viewed;
    for (const auto& [from, to] : _viewed) {
        viewed += fmt::format("{}{}-{}", viewed.empty() ? "" : ",", from.count(), to.count());
    }
    applyLabels(_labels, {
                             {"m_state", state},
                             {"m_id", std::to_string(++_reports)},
                             {"m_time", std::to_string(measurementTime())},
                             {"m_viewed", viewed},
                         });
    runState<AudienceOutbox>().add(_labels);
}

Ref<AudienceStream> AudienceSensor::track(StreamAdapter& adapter, MeasurementLabels attributes) {
    applyLabels(attributes, {{"m_site", _siteCode}, {"m_version", VERSION}, {"m_test", debug ? "1" : ""}});
    auto stream = make<AudienceStream>(adapter, std::move(attributes));
    std::erase_if(_streams, [](const auto& each) { return each.expired(); });
    _streams.push_back(stream);
    return stream;
}

void AudienceSensor::unload() {
    for (const auto& each : std::exchange(_streams, {})) {
        if (const auto stream = each.lock()) {
            stream->stop();
        }
    }
}

}  // namespace platform
