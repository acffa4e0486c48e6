/*
 * Keeps one switch in the platform's run state and reads it anew at each report. With the switch
 * off, a report returns and the caller must carry on with a usable result.
 */
#include "analytics-client/util/VantraDebug.h"

#include "analytics-client/Types.h"
#include "platform/runtime/Run.h"

namespace vantra::VantraDebug {
namespace {

struct Switch {
    bool enabled = false;
};

// The error type must be constructible from a string.
template <class Error>
void report(const std::string& message) {
    if (DEBUG_ENABLED()) {
        throw Error("VANTRA: " + message);
    }
}

}  // namespace

void enable() {
    platform::runState<Switch>().enabled = true;
}

void disable() {
    platform::runState<Switch>().enabled = false;
}

bool DEBUG_ENABLED() {
    return platform::runState<Switch>().enabled;
}

void reportError(const std::string& message) {
    report<IllegalOperationError>(message);
}

void reportArgumentError(const std::string& message) {
    report<std::invalid_argument>(message);
}

}  // namespace vantra::VantraDebug
