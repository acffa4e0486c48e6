#pragma once

#include "analytics-client/interfaces/VantraDelegateFactory.h"

namespace vantra {

class CSAppTag;

/// Builds "csd", the measurement service's delegate, and "spring", the TV-audience panel's.
class DefaultDelegateFactory : public VantraDelegateFactory {
public:
    /// A measurement library of the wrong version is an error in debug mode; otherwise "csd" is left out.
    Delegates getDelegates(const Application& application, const Config& config) override;

protected:
    virtual std::unique_ptr<CSAppTag> createAppTag() const;
};

}  // namespace vantra
