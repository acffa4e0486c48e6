#pragma once

#include <map>
#include <string>

namespace platform {

/// What a measurement says, by key. Keys that begin with "m_" are the tags' and the sensor's own.
using MeasurementLabels = std::map<std::string, std::string, std::less<>>;

/// Enters every one of `changes`; an empty value removes its label.
void applyLabels(MeasurementLabels& labels, const MeasurementLabels& changes);

/// "key=value&key=value", percent-encoded.
std::string queryOf(const MeasurementLabels& labels);

/// The wall clock, in milliseconds since the Unix epoch.
std::int64_t measurementTime();

/// Hexadecimal digits that no other device will draw.
std::string randomToken();

}  // namespace platform
