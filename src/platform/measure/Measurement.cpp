#include "platform/measure/Measurement.h"

#include <fmt/core.h>

#include "platform/net/Url.h"
#include "platform/runtime/Run.h"

namespace platform {

void applyLabels(MeasurementLabels& labels, const MeasurementLabels& changes) {
    for (const auto& [key, value] : changes) {
        if (value.empty()) {
            labels.erase(key);
        } else {
            labels[key] = value;
        }
    }
}

std::string queryOf(const MeasurementLabels& labels) {
    std::string query;
    for (const auto& [key, value] : labels) {
        query += fmt::format("{}{}={}", query.empty() ? "" : "&", percentEncode(key), percentEncode(value));
    }
    return query;
}

std::int64_t measurementTime() {
    return device().wallClock().time_since_epoch().count();
}

std::string randomToken() {
    std::string token;
    for (int piece = 0; piece < 2; ++piece) {
        token += fmt::format("{:012x}", static_cast<std::uint64_t>(randomUnit() * 0x1p48));
    }
    return token;
}

}  // namespace platform
