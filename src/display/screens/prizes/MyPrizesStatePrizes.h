#pragma once

#include "display/screens/prizes/MyPrizesPrizes.h"

namespace qm {

/// The treasure room: a scene that drops in from above with the prizes of one season standing in it.
class MyPrizesStatePrizes : public Sprite {
public:
    explicit MyPrizesStatePrizes(const AssetStore& assets);

    /// The room comes in once `delay` has passed and the season's prizes are built. Does nothing for an unknown
    /// season, or for the one that is on show or on its way.
    void show(int season, Seconds delay);

    /// Also calls off an entry that is still waiting. With `release`, the season's pictures are freed.
    void hide(bool release = false);

private:
    struct Piece {
        Ref<DisplayObject> object;
        double restY;
        Seconds entryDelay;
    };

    void addPiece(const Ref<DisplayObject>& object, Point offset, Seconds entryDelay);
    void onSetComplete();
    void tweenIn();

    /// The floor comes first.
    std::vector<Piece> _pieces;
    std::vector<Ref<MyPrizesPrizes>> _sets;
    Ref<MyPrizesPrizes> _currentSet;
    /// From `show` until `hide`.
    std::optional<int> _openSeason;
    Handle _entryDelay;
    Handle _setComplete;
};

}  // namespace qm
