#pragma once

#include "analytics-client/interfaces/AVActions.h"
#include "analytics-client/interfaces/LifecycleActions.h"

namespace vantra {

/// The way to one measurement service. The client has checked and cleaned all that a delegate is given, and calls its
/// delegates in no defined order.
class Delegate : public AVActions, public LifecycleActions {
public:
    virtual void clearMedia() = 0;
    /// The programme changed under a running live stream.
    virtual void liveMediaUpdate(const std::shared_ptr<Media>& media, Milliseconds newPosition,
                                 Milliseconds oldPosition) = 0;

    /// Versions belong to the client: asking a delegate is an error.
    [[noreturn]] static std::string getAPIVersion() { throw IllegalOperationError(); }
    [[noreturn]] static std::string getImplementationVersion() { throw IllegalOperationError(); }
};

using Delegates = std::map<std::string, std::unique_ptr<Delegate>>;

}  // namespace vantra
