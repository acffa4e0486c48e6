#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lv {

/// The values of a message's placeholders {0}, {1} and so on, as texts.
using LogArguments = std::vector<std::string>;

/// What went wrong: an error object, which has a name, or any other value.
struct LoggedError {
    std::optional<std::string> name;
    std::string text;
};

/// Which levels are logged.
struct LogLevels {
    bool detail = true;
    bool info = true;
    bool warning = true;
    bool error = true;
    bool event = true;
};

/// Receives what is logged through `Analytics`.
class IAnalyticsDelegate {
public:
    virtual ~IAnalyticsDelegate() = default;

    virtual void init() = 0;
    virtual void shutdown() = 0;

    virtual void logDetail(std::string_view message, const LogArguments& arguments) = 0;
    virtual void logInfo(std::string_view message, const LogArguments& arguments) = 0;
    virtual void logWarning(std::string_view message, const LogArguments& arguments) = 0;
    virtual void logError(const LoggedError& error, std::optional<std::string_view> message,
                          const LogArguments& arguments) = 0;
    /// `properties` is null when the event has none.
    virtual void logEvent(std::string_view name, const nlohmann::json* properties) = 0;

    virtual void setDetailEnabled(bool enabled) = 0;
    virtual void setInfoEnabled(bool enabled) = 0;
    virtual void setWarningEnabled(bool enabled) = 0;
    virtual void setErrorEnabled(bool enabled) = 0;
    virtual void setEventEnabled(bool enabled) = 0;
};

}  // namespace lv
