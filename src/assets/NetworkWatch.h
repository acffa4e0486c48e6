#pragma once

#include "core/Prelude.h"
#include "platform/runtime/Object.h"

namespace qm {

/// Keeps an eye on the network for an installation or an update. It reports each loss once, and shows the
/// mobile-data notice when the network comes back as mobile data.
class NetworkWatch : public Object {
public:
    explicit NetworkWatch(std::function<void()> onLoss) : _onLoss(std::move(onLoss)) {}

    /// Checks at once, so a loss may be reported before this returns. Does nothing while the watch runs.
    void start();
    void stop();

    bool isLost() const { return _lost; }
    void setWarnOnMobileData(bool warn) { _warnOnMobileData = warn; }

private:
    void check();

    std::function<void()> _onLoss;
    Handle _changes;
    Handle _timer;
    bool _lost = false;
    bool _warnOnMobileData = false;
};

}  // namespace qm
