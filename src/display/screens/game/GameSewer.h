#pragma once

#include "display/screens/game/GameYearSphereShelf.h"

namespace qm {

class MyPrizesShowDetail;

/// The losing scene: a sewer, and in it a shelf with the spheres that the viewer collected.
class GameSewer : public AbstractGameComponent {
public:
    /// The scene is built over the next six frames.
    explicit GameSewer(const AssetStore& assets);

    void show(GameState state = GameState::NONE) override;
    void hide() override;

private:
    void createWall();
    void createSoil();
    void createShelf();
    void createSlots();
    void createDetail();
    void assemble();
    void fillShelf();

    const AssetStore& _assets;
    Ref<Sprite> _wall = make<Sprite>();
    Ref<Sprite> _soil = make<Sprite>();
    Ref<Sprite> _shelf = make<Sprite>();
    ShelfSlots _slots;
    Ref<MyPrizesShowDetail> _detail;
};

}  // namespace qm
