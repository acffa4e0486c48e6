#pragma once

#include "core/Prelude.h"
#include "display/screens/prizes/PrizePlaces.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"

namespace qm {

/// A prize, centred on its origin: its picture once it is won, its overlay until then.
class MyPrizesPrize : public Sprite {
public:
    MyPrizesPrize(PrizeID prize, bool hasPrize, Texture picture, Texture overlay);

    /// From now on a tap sends "triggered".
    void activate();

    /// Shows both pictures, the overlay in front.
    void show();

    int id() const { return _prize.id; }
    int season() const { return _prize.season; }
    int episode() const { return _prize.episode; }
    bool hasPrize() const { return _hasPrize; }

private:
    PrizeID _prize;
    bool _hasPrize;
    Ref<Image> _picture;
    Ref<Image> _overlay;
    Handle _taps;
};

}  // namespace qm
