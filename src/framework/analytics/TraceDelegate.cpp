/*
 * Turns reports into lines of the trace log. A log method first tests its own flag in `_levels`,
 * so a level that is switched off builds no text; then it fills in the placeholders through
 * formatString() and passes the result to trace() behind a tag for the level.
 */
#include "framework/analytics/TraceDelegate.h"

#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Trace.h"

namespace lv {

using platform::trace;

// The doubled braces are fmt's escape, so index 0 searches for "{0}": "{0} of {1}" with "2" and
// "5" becomes "2 of 5". A placeholder without an argument stays in the text as it is.
std::string TraceDelegate::formatString(std::string_view format, const LogArguments& arguments) {
    std::string text(format);
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        text = platform::replaceAll(text, fmt::format("{{{}}}", index), arguments[index]);
    }
    return text;
}

void TraceDelegate::logDetail(std::string_view message, const LogArguments& arguments) {
    if (_levels.detail) {
        trace("[Detail]", formatString(message, arguments));
    }
}

void TraceDelegate::logInfo(std::string_view message, const LogArguments& arguments) {
    if (_levels.info) {
        trace("[Info]", formatString(message, arguments));
    }
}

void TraceDelegate::logWarning(std::string_view message, const LogArguments& arguments) {
    if (_levels.warning) {
        trace("[Warning]", formatString(message, arguments));
    }
}

void TraceDelegate::logError(const LoggedError& error, std::optional<std::string_view> message,
                             const LogArguments& arguments) {
    if (!_levels.error) {
        return;
    }
    // The name leads and one text follows: a std::runtime_error("malformed") logged with a message
    // reads "Error:" and then the message.
    if (error.name) {
        trace("[Error]", *error.name + ":", message ? formatString(*message, arguments) : error.text);
    } else if (message && !message->empty()) {
        // Without a name the value itself leads, and an empty message counts as none, so that no
        // colon is left dangling.
        trace("[Error]", error.text + ":", formatString(*message, arguments));
    } else {
        trace("[Error]", error.text);
    }
}

void TraceDelegate::logEvent(std::string_view name, const nlohmann::json* properties) {
    if (_levels.event) {
        trace("[Event]", properties ? fmt::format("{}: {}", name, platform::jsonText(*properties)) : std::string(name));
    }
}

}  // namespace lv
