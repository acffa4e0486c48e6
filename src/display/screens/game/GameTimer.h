#pragma once

#include "display/screens/game/AbstractGameComponent.h"

namespace qm {

/// The countdown badge, which turns red for the last three seconds.
class GameTimer : public AbstractGameComponent {
public:
    explicit GameTimer(const AssetStore& assets);

    void update(int seconds);

private:
    Ref<Image> _default;
    Ref<Image> _alert;
    Ref<TextField> _text;
};

}  // namespace qm
