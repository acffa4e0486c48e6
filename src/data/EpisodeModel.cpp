/*
 * Builds one scheduled transmission from its configuration element. The local date text is checked
 * and turned into a wall time once; weekday, date and delay are worked out from that time on each
 * call, whereas the off-air flag keeps its value from construction.
 */
#include "data/EpisodeModel.h"

#include <chrono>
#include <regex>

#include "core/QMLogger.h"
#include "platform/runtime/LocalTime.h"
#include "platform/runtime/Run.h"
#include "platform/runtime/Text.h"

namespace qm {
namespace {

// Lies in the past, so an episode without a usable date never becomes the next one.
constexpr LocalTime DEFAULT_TX{2013, 1, 1, 16, 30, 0};

/// Leaves out a time that no calendar or clock shows, such as 30 February or 24:00.
bool isRealTime(const LocalTime& time) {
    using namespace std::chrono;
    // The pattern allows at most two digits, which the month and day types can hold; ok() then
    // knows month lengths and leap years.
    const year_month_day date{year(time.year), month(static_cast<unsigned>(time.month)),
                              day(static_cast<unsigned>(time.day))};
    return date.ok() && time.hour < 24 && time.minute < 60 && time.second < 60;
}

LocalTime parseTx(const std::string& text) {
    static const std::regex PATTERN(R"((\d{4})-(\d\d?)-(\d\d?) (\d\d):(\d\d):(\d\d))");
    // Searches within the text, so anything before or after the date is ignored. The pattern's
    // short digit groups cannot make stoi fail.
    if (std::smatch match; std::regex_search(text, match, PATTERN)) {
        const auto field = [&](std::size_t index) { return std::stoi(match[index]); };
        if (const LocalTime time{field(1), field(2), field(3), field(4), field(5), field(6)}; isRealTime(time)) {
            return time;
        }
    }
    if (!text.empty()) {
        QMLogger::log("[object EpisodeModel]", "UNABLE TO PARSE TX:", onOneLine(text));
    }
    return DEFAULT_TX;
}

}  // namespace

EpisodeModel::EpisodeModel(pugi::xml_node element)
    : _id(element.attribute("id").as_int(-1)),
      _episode(element.attribute("episode").as_int()),
      _tx(toWallTime(parseTx(element.attribute("tx").value()))),
      _offAir(_tx < device().wallClock()),
      _firstEpisode(!std::string_view(element.attribute("first").value()).empty()) {}

int EpisodeModel::day() const {
    return toLocalTime(_tx).weekday;
}

std::string EpisodeModel::date() const {
    const LocalTime local = toLocalTime(_tx);
    return fmt::format("{}/{}/{}", local.day, local.month, local.year);
}

std::chrono::seconds EpisodeModel::delay() const {
    // 1.9 seconds ahead gives 1; half a second past floors to -1 and is raised to 0.
    return std::max(std::chrono::floor<std::chrono::seconds>(_tx - device().wallClock()), 0s);
}

}  // namespace qm
