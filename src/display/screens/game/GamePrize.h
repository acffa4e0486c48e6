#pragma once

#include "display/screens/game/AbstractGameComponent.h"

namespace qm {

/// The episode's prize on a splat, over a board that says whether the viewer has won it.
class GamePrize : public AbstractGameComponent {
public:
    explicit GamePrize(const AssetStore& assets);

    void setMessage();

private:
    Ref<TextField> _header;
    Ref<TextField> _subheader;
};

}  // namespace qm
