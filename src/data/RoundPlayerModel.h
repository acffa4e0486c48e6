#pragma once

#include <nlohmann/json_fwd.hpp>

namespace qm {

/// One player's Year Sphere in one round.
class RoundPlayerModel {
public:
    static constexpr int NO_SPHERE = -1;

    explicit RoundPlayerModel(int id) : _id(id) {}

    /// A contestant's sphere, which is won and held at once. A year of 0 means that there is none.
    void setYearSphere(int slot, int year);

    /// The viewer's pick. A year of 0 leaves the viewer without a sphere; the right to pick is not touched.
    void addYearSphere(int slot, int year);

    void wonYearSphere(bool won);

    nlohmann::json saveToObject() const;

    /// Takes back a saved record, leaving out a sphere that is damaged or not on a board of `boardSize` spheres.
    void setLoadedData(const nlohmann::json& record, int boardSize);

    int id() const { return _id; }
    bool hasWonYearSphere() const { return _wonYearSphere; }
    bool hasYearSphere() const { return _hasYearSphere; }
    int yearSphereID() const { return _yearSphereID; }

    /// The sphere's year, negative for BC.
    int yearSphereScore() const { return _yearSphereScore; }

private:
    void hold(int slot, int year);

    int _id;
    bool _wonYearSphere = false;
    bool _hasYearSphere = false;
    int _yearSphereID = NO_SPHERE;
    int _yearSphereScore = 0;
};

}  // namespace qm
