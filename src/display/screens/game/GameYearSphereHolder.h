#pragma once

#include <span>

#include "display/screens/game/GameYearSphereShelf.h"

namespace qm {

/// A sphere on the pick board. A tap sends a bubbling `Event::TRIGGERED` with the id as its data.
class GamePyramidYearSphere : public Image {
public:
    GamePyramidYearSphere(const Texture& picture, int id);

    int id() const { return _id; }

private:
    int _id;
};

/// The board that the viewer picks a Year Sphere from. It slides in from the left, and takes one pick each time
/// that it is enabled.
class GameYearSphereHolder : public AbstractGameComponent {
public:
    void show(GameState state = GameState::NONE) override;

    /// A viewer who has let the moment pass is given the first sphere on the board.
    void hide() override;

    void enableYearSpheres();
    void disableYearSpheres();

    /// Where the picks go.
    void setShelf(Ref<GameYearSphereShelf> shelf) { _shelf = std::move(shelf); }

protected:
    struct Place {
        std::string_view picture;
        int id;
        Point centre;  ///< From the middle of the board.
    };

    /// Later places lie in front of earlier ones.
    GameYearSphereHolder(const AssetStore& assets, Ref<GameYearSphereShelf> shelf, std::string_view board,
                         std::span<const Place> places, double y);

private:
    /// Takes the spheres that the viewer holds off the board.
    void setYearSpheres();
    void setSphereVisible(int id, bool visible);
    void pick(int id);
    void tintTo(Color color, const Easing& easing);
    Tween& slideTo(double x);

    Ref<GameYearSphereShelf> _shelf;
    std::vector<Ref<GamePyramidYearSphere>> _spheres;
    bool _acceptsPick = false;
};

/// Twelve spheres on three tiers.
class GameYearSphereTable : public GameYearSphereHolder {
public:
    GameYearSphereTable(const AssetStore& assets, Ref<GameYearSphereShelf> shelf);

private:
    static const std::array<Place, 12> PLACES;
};

/// Eight spheres in the niches of a pyramid.
class GameYearSpherePyramid : public GameYearSphereHolder {
public:
    GameYearSpherePyramid(const AssetStore& assets, Ref<GameYearSphereShelf> shelf);

private:
    static const std::array<Place, 8> PLACES;
};

}  // namespace qm
