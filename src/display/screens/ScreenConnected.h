#pragma once

#include "display/screens/AbstractScreen.h"

namespace qm {

class SyncAlert;

/// Shows while an episode that has been heard loads.
class ScreenConnected : public CoreScreen {
public:
    static constexpr std::string_view CLASS_ID = "connected";

    ScreenConnected();

    void show() override;
    Seconds hide() override;

protected:
    void getAssets() override;
    void init() override;
    void addChildren() override;
    void destroy() override;

private:
    Point scuttlerHidingPlace() const;

    Ref<Image> _scuttler;
    Ref<SyncAlert> _alert;
};

}  // namespace qm
