#pragma once

#include <algorithm>

#include "display/screens/game/AbstractGameComponent.h"

namespace qm {

/// A place for a Year Sphere on a shelf, with (0, 0) at the sphere's foot. Opening it sends `Event::TRIGGERED`.
class GameShelfYearSphere : public Sprite {
public:
    static constexpr int EMPTY = -1;

    /// Without a `closed` picture only the shadow shows until the sphere is opened.
    GameShelfYearSphere(const AssetStore& assets, const Texture& closed);

    /// The sphere's id on the pick board.
    int id() const { return _id; }
    void setID(int id);

    /// Lets a tap open the sphere.
    void allowOpen();

    /// Does nothing to an empty place or an open sphere.
    void open(bool sound = true);
    void close();

    bool isOpen() const { return _open->isVisible(); }

    /// The year as last read, negative for BC.
    int value() const { return _value; }

private:
    void readValue();

    Ref<Sprite> _open;
    Ref<TextField> _number;
    Ref<TextField> _era;
    Ref<Image> _closed;
    Handle _tap;
    int _id = EMPTY;
    int _value = 0;
};

using ShelfSlots = std::vector<Ref<GameShelfYearSphere>>;

/// A place for each round, across the screen from x = 0, with their feet at `y`.
ShelfSlots addShelfSlots(Sprite& shelf, const AssetStore& assets, const Texture& closed, double y);

/// The shelf along the bottom of the screen with the spheres that the viewer has collected.
class GameYearSphereShelf : public AbstractGameComponent {
public:
    /// A sphere has been opened. Data: `Opened`.
    static constexpr std::string_view YEAR_SPHERE_OPENED = "event_year_sphere_opened";

    struct Opened {
        int score;
    };

    /// Two frames later the shelf holds the spheres that the viewer has from an earlier sitting.
    explicit GameYearSphereShelf(const AssetStore& assets);

    /// Does nothing when the shelf is full.
    void addYearSphere(int id);

    /// Adds the new sphere if the old one is not on the shelf.
    void swapYearSphere(int oldID, int newID);

    /// Lets the viewer open the spheres.
    void activate();

    /// Opens the closed spheres one after another.
    void openAll();
    bool hasOpenSphere() const { return std::ranges::any_of(_slots, &GameShelfYearSphere::isOpen); }

    /// Closes the spheres, except in the results. An empty shelf stays away from the announcement of a round.
    void show(GameState state = GameState::NONE) override;

private:
    void createSlots(const AssetStore& assets);
    void closeAll();

    ShelfSlots _slots;
    std::size_t _added = 0;
    std::vector<Handle> _openings;
};

}  // namespace qm
