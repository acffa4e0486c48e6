#pragma once

#include "framework/analytics/IAnalyticsDelegate.h"

namespace lv {

/// Writes each report as one line of the trace log, led by its level: "[Info] ...".
class TraceDelegate final : public IAnalyticsDelegate {
public:
    /// Fills in {0}, then {1} and so on, so an argument may itself hold a later placeholder.
    static std::string formatString(std::string_view format, const LogArguments& arguments);

    void init() override {}
    void shutdown() override {}

    void logDetail(std::string_view message, const LogArguments& arguments) override;
    void logInfo(std::string_view message, const LogArguments& arguments) override;
    void logWarning(std::string_view message, const LogArguments& arguments) override;
    void logError(const LoggedError& error, std::optional<std::string_view> message,
                  const LogArguments& arguments) override;
    void logEvent(std::string_view name, const nlohmann::json* properties) override;

    void setDetailEnabled(bool enabled) override { _levels.detail = enabled; }
    void setInfoEnabled(bool enabled) override { _levels.info = enabled; }
    void setWarningEnabled(bool enabled) override { _levels.warning = enabled; }
    void setErrorEnabled(bool enabled) override { _levels.error = enabled; }
    void setEventEnabled(bool enabled) override { _levels.event = enabled; }

private:
    LogLevels _levels;
};

}  // namespace lv
