#pragma once

#include "core/Prelude.h"
#include "platform/scene/AssetStore.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/TextField.h"

namespace qm {

/// The label of a shelf of Year Spheres: which show it is, and how many were won. It is as wide as its texts, and
/// its size is final as soon as the constructor or `setWon` returns.
class MyPrizesShowDetail : public Sprite {
public:
    MyPrizesShowDetail(const AssetStore& assets, int episode, int season);

    void setWon(int total);

private:
    void layOut();

    Ref<Image> _background;
    Ref<Image> _icon;
    Ref<TextField> _show;
    Ref<TextField> _result;
};

}  // namespace qm
