#pragma once

#include <pugixml.hpp>

#include "core/Prelude.h"
#include "data/Winnings.h"
#include "platform/scene/AssetStore.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/VelocityTracker.h"

namespace qm {

/// One episode's Year Spheres in a row of seven holes. It stands above its origin, which is on its floor line.
class MyPrizesYearSphereShelf : public Sprite {
public:
    /// `episode` is an `episode` element of the configuration.
    MyPrizesYearSphereShelf(const AssetStore& assets, pugi::xml_node episode, const Winnings& winnings);
};

/// A season's shelves, one for each episode, which the finger scrolls over a strip of soil.
class MyPrizesStateYearSpheres : public Sprite {
public:
    explicit MyPrizesStateYearSpheres(Ref<AssetStore> assets);

    /// Does nothing for the season that is on show or on its way. The shelves stay built until another is shown.
    void show(int season, Seconds delay);
    void hide();

private:
    void buildShelves(int season);
    void startScrolling();
    void onTouched(const Touch& touch);
    void dragTo(double wantedY);
    void release();

    Ref<AssetStore> _assets;
    Ref<Sprite> _soil;
    Ref<Sprite> _container;
    VelocityTracker _velocity;
    int _season = 0;
    /// From `show` until `hide`.
    bool _open = false;
    double _bottomLimit = 0;
    /// How far below the container's origin the finger went down; none unless it is dragging.
    std::optional<double> _fingerOffset;
};

}  // namespace qm
