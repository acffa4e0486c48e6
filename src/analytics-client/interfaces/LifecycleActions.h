#pragma once

#include "analytics-client/Types.h"
#include "analytics-client/enumerations/Enumerations.h"

namespace vantra {

/// Reports about the app and its user. An added label goes with every later report, an event's labels with that
/// event alone.
class LifecycleActions {
public:
    virtual ~LifecycleActions() = default;

    virtual void setCacheMode(VantraCacheMode mode) = 0;
    virtual std::optional<VantraCacheMode> getCacheMode() const = 0;
    virtual void flushCache() = 0;

    virtual void setContentLanguage(const std::string& language) = 0;
    virtual void setCounterName(const std::string& counterName) = 0;
    virtual void setCookiePolicy(const std::string& cookiePolicy) = 0;
    /// `hid` is the user's hashed id.
    virtual void setLoggedInToQRBId(const OptionalText& hid) = 0;
    virtual void setLoggedOutOfQRBId() = 0;

    virtual void addManagedLabel(ManagedLabel label, const std::string& value) = 0;
    virtual void addLabels(const Labels& labels) = 0;
    virtual void addLabel(const std::string& key, const std::string& value) = 0;
    virtual void removeLabels(const Labels& labels) = 0;
    virtual void removeLabel(const std::string& key) = 0;
    virtual void setTraceId(const std::string& traceId) = 0;

    virtual void appForegrounded() = 0;
    virtual void appBackgrounded() = 0;
    virtual void viewEvent(const std::string& counterName, const Labels& labels) = 0;
    virtual void userActionEvent(const std::string& actionType, const std::string& actionName,
                                 const Labels& labels) = 0;
    virtual void errorEvent(const std::exception& error, const Labels& labels) = 0;
};

}  // namespace vantra
