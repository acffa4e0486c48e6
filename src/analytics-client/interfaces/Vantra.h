#pragma once

#include "analytics-client/interfaces/AVActions.h"
#include "analytics-client/interfaces/LifecycleActions.h"
#include "analytics-client/interfaces/LiveInterface.h"

namespace vantra {

/// The client as an app sees it.
class Vantra : public AVActions, public LifecycleActions, public LiveInterface {
public:
    virtual std::string getAPIVersion() const = 0;
    virtual std::string getImplementationVersion() const = 0;
};

}  // namespace vantra
