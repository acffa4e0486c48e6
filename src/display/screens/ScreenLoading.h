#pragma once

#include "display/screens/ProgressScreen.h"

namespace qm {

/// The first screen of every launch. On a first launch it starts the installation and follows it; otherwise it just
/// runs its bar. When the bar is full it hands over to the home menu.
class ScreenLoading : public ProgressScreen {
public:
    static constexpr std::string_view STATE_FIRST_LAUNCH = "state_first_launch";
    static constexpr std::string_view STATE_STATIC_LOAD = "state_static_load";

    ScreenLoading();

    void show() override;
    void advanceTime(Seconds passed) override;

private:
    void fillBarAndHandOver(Seconds duration);
};

}  // namespace qm
