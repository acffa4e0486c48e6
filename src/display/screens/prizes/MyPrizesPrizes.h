#pragma once

#include "data/Winnings.h"
#include "display/screens/prizes/MyPrizesPrize.h"
#include "platform/scene/AssetStore.h"

namespace qm {

/// One season's prizes, placed around its origin. Their pictures are loaded on demand into a store of the set's own.
/// Sends "complete" when a load has built them.
class MyPrizesPrizes : public Sprite {
public:
    explicit MyPrizesPrizes(int season);

    /// Also frees the season's pictures.
    void dispose() override;

    /// Starts afresh, whatever an earlier load or release has left undone.
    void load();

    void show(Seconds delay);

    /// With `release`, the set counts as not built from now on, and frees its pictures once nothing shows them.
    void hide(bool release);

    bool created() const { return _created; }

private:
    struct Placed {
        Ref<MyPrizesPrize> prize;
        double restY;
    };

    void onProgress(double progress);
    void create();
    void createPrize(const PrizePlace& place);
    void movePrizes(double offset, Seconds delay, const Easing& easing);
    void onPrizeTriggered(PrizeID prize);
    void unload();
    void freeAssets();

    int _season;
    Winnings _winnings = Winnings::read();
    Ref<AssetStore> _assets;
    std::vector<Placed> _prizes;
    Handle _build;
    Handle _release;
    bool _created = false;
};

}  // namespace qm
