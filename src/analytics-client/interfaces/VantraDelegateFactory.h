#pragma once

#include "analytics-client/interfaces/Delegate.h"

namespace vantra {

/// What the delegates are told about the app, the names cleaned.
struct Application {
    std::string appName;
    std::optional<ApplicationType> appType;
    std::string startCounterName;
    Context context = nullptr;
};

class VantraDelegateFactory {
public:
    virtual ~VantraDelegateFactory() = default;

    /// One delegate for each service that the collated configuration switches on.
    virtual Delegates getDelegates(const Application& application, const Config& config) = 0;
};

}  // namespace vantra
