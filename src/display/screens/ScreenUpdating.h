#pragma once

#include "display/screens/ProgressScreen.h"

namespace qm {

/// Follows a content update. It never leaves by itself: the updater replaces it with the home menu.
class ScreenUpdating : public ProgressScreen {
public:
    ScreenUpdating();

    void show() override;
    void advanceTime(Seconds passed) override;
};

}  // namespace qm
