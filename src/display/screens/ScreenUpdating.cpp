#include "display/screens/ScreenUpdating.h"

#include "assets/AssetUpdater.h"
#include "core/QMAnalytics.h"
#include "display/ui/QMUI.h"

namespace qm {

ScreenUpdating::ScreenUpdating() : ProgressScreen("updating") {
    QMUI::inst().setState(QMUI::STATE_UPDATING);
}

void ScreenUpdating::show() {
    appear(QMAnalytics::PAGE_UPDATING);
    startFollowing();
}

void ScreenUpdating::advanceTime(Seconds /*passed*/) {
    moveBar(AssetUpdater::inst().progress(), 0.25s);
}

}  // namespace qm
