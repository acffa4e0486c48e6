/*
 * Reads one schedule item from JSON into a `Broadcast` and prints it as text. Required members are
 * fetched with `at` and times go through a strict parser, so a bad item throws instead of giving a
 * half-filled record. A missing id alone is tolerated and becomes empty text.
 */
#include "analytics-client/live/Broadcast.h"

#include <date/date.h>
#include <fmt/core.h>

#include <nlohmann/json.hpp>
#include <sstream>

namespace vantra {
namespace {

/// A W3C date-time, such as "2015-06-01T17:00:00.5+01:00". The seconds may be left out, the zone may not.
Milliseconds parseTime(std::string text) {
    // `%Ez` reads an offset such as +01:00, but not the letter Z.
    if (text.ends_with('Z')) {
        text.replace(text.size() - 1, 1, "+00:00");
    }
    // Each format gets a fresh stream, because a failed attempt has already consumed text. The
    // width of 18 leaves room for long fractions of a second.
    for (const char* format : {"%FT%R:%18S%Ez", "%FT%R%Ez"}) {
        std::istringstream stream(text);
        date::sys_time<std::chrono::milliseconds> time;
        // The end-of-text check rejects trailing characters. "2015-06-01T17:00:00.5+01:00" is
        // 16:00:00.5 UTC and gives 1433174400500.
        if (date::from_stream(stream, format, time) && stream.peek() == std::char_traits<char>::eof()) {
            return time.time_since_epoch();
        }
    }
    throw std::invalid_argument("Not a W3C date-time: " + text);
}

}  // namespace

Broadcast Broadcast::fromItem(const nlohmann::json& item) {
    const auto& published = item.at("published_time");
    return {
        .startTime = parseTime(published.at("start")),
        .endTime = parseTime(published.at("end")),
        .id = idOf(item),
        .versionId = idOf(item.at("version")),
        .episodeId = idOf(item.at("episode")),
    };
}

std::string Broadcast::idOf(const nlohmann::json& object) {
    const auto id = object.value("id", nlohmann::json());
    // A numeric id becomes its digits, so 42 and "42" count as the same id.
    if (id.is_number()) {
        return id.dump();
    }
    return id.is_string() ? id.get<std::string>() : std::string();
}

std::string Broadcast::toString() const {
    return fmt::format("id: {0}, versionId: {1}, episodeId: {2}, start: {3}, end: {4}", id, versionId, episodeId,
                       startTime.count(), endTime.count());
}

}  // namespace vantra
