#pragma once

#include "framework/analytics/IAnalyticsDelegate.h"
#include "platform/runtime/EventDispatcher.h"
#include "platform/runtime/Run.h"
#include "platform/runtime/Trace.h"

namespace lv {

/// The framework's logging facade: it hands each report to every registered delegate, in the order of registration.
/// While there is none, a report costs a test and builds no text.
class Analytics : public platform::EventDispatcher, private platform::Singleton<Analytics> {
public:
    /// Ignores null, and a delegate that is registered already.
    static void addDelegate(const std::shared_ptr<IAnalyticsDelegate>& delegate);
    static void removeDelegate(const std::shared_ptr<IAnalyticsDelegate>& delegate);

    static void init();
    static void shutdown();

    template <class... Values>
    static void logDetail(std::string_view message, const Values&... values) {
        log(&LogLevels::detail, &IAnalyticsDelegate::logDetail, message, values...);
    }

    template <class... Values>
    static void logInfo(std::string_view message, const Values&... values) {
        log(&LogLevels::info, &IAnalyticsDelegate::logInfo, message, values...);
    }

    template <class... Values>
    static void logWarning(std::string_view message, const Values&... values) {
        log(&LogLevels::warning, &IAnalyticsDelegate::logWarning, message, values...);
    }

    /// `error` is an exception or any other value.
    template <class Error, class... Values>
    static void logError(const Error& error, std::optional<std::string_view> message = {}, const Values&... values) {
        for (const auto& delegate : audience(&LogLevels::error)) {
            delegate->logError(describe(error), message, {platform::textForm(values)...});
        }
    }

    static void logEvent(std::string_view name, const nlohmann::json* properties = nullptr);

    static void setDetailEnabled(bool enabled) { inst()._levels.detail = enabled; }
    static void setInfoEnabled(bool enabled) { inst()._levels.info = enabled; }
    static void setWarningEnabled(bool enabled) { inst()._levels.warning = enabled; }
    static void setErrorEnabled(bool enabled) { inst()._levels.error = enabled; }
    static void setEventEnabled(bool enabled) { inst()._levels.event = enabled; }

    /// The facade itself sends no event.
    static platform::Handle addEventListener(platform::Object& owner, std::string_view type,
                                             platform::Listener listener);
    static void removeEventListener(platform::Object& owner, std::string_view type);

private:
    using Delegates = std::vector<std::shared_ptr<IAnalyticsDelegate>>;
    using Level = bool LogLevels::*;

    /// The delegates that hear this level. A copy, since one of them may change the list.
    static Delegates audience(Level level);

    template <class Operation, class... Values>
    static void log(Level level, Operation operation, std::string_view message, const Values&... values) {
        for (const auto& delegate : audience(level)) {
            (*delegate.*operation)(message, {platform::textForm(values)...});
        }
    }

    template <class Error>
    static LoggedError describe(const Error& error) {
        if constexpr (std::is_base_of_v<std::exception, Error>) {
            return {"Error", error.what()};
        } else {
            return {std::nullopt, platform::textForm(error)};
        }
    }

    LogLevels _levels;
    Delegates _delegates;
};

}  // namespace lv
