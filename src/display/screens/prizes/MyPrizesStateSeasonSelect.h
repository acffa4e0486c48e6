#pragma once

#include "display/screens/prizes/MyPrizesControls.h"

namespace qm {

/// The four season buttons. The first tap after each `show` sends "triggered" with the season, an `int`.
class MyPrizesStateSeasonSelect : public Sprite {
public:
    explicit MyPrizesStateSeasonSelect(const AssetStore& assets);

    void show(Seconds delay = 0s);
    void hide();

private:
    struct Choice {
        Ref<MyPrizesSeasonButton> button;
        double restY;
        Seconds stagger;
    };

    void select(int season);

    std::vector<Choice> _choices;
    bool _selected = false;
};

}  // namespace qm
