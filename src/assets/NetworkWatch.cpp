#include "assets/NetworkWatch.h"

#include "core/QMScreenManager.h"
#include "display/popups/UpdatePopups.h"
#include "platform/runtime/Application.h"

namespace qm {

void NetworkWatch::start() {
    if (_timer.isActive()) {
        return;
    }
    _changes = listen(application(), Application::NETWORK_CHANGE, [this] { check(); });
    _timer = every(5s, [this] { check(); });
    check();
}

void NetworkWatch::stop() {
    _changes.cancel();
    _timer.cancel();
}

void NetworkWatch::check() {
    const Network network = device().network();
    const bool wasLost = std::exchange(_lost, network == Network::down);
    if (_lost && !wasLost) {
        _onLoss();
    } else if (wasLost && network == Network::mobile && _warnOnMobileData) {
        QMScreenManager::inst().showPopup<PopupUpdate3GWarning>();
    }
}

}  // namespace qm
