/*
 * Tracks two separate facts about a player in a round: whether a sphere was won, and which sphere
 * is held. A contestant gets both in one step, while the viewer first wins the right and picks a
 * sphere later.
 */
#include "data/RoundPlayerModel.h"

#include <nlohmann/json.hpp>

#include "core/QMLogger.h"
#include "data/Fields.h"

namespace qm {

constexpr auto SELF = "[object RoundPlayerModel]";

void RoundPlayerModel::setYearSphere(int slot, int year) {
    hold(slot, year);
    _wonYearSphere = _hasYearSphere;
    if (_hasYearSphere) {
        QMLogger::log(SELF, "SET YEAR SPHERE:", slot, year);
    }
}

void RoundPlayerModel::addYearSphere(int slot, int year) {
    hold(slot, year);
    QMLogger::log(SELF, "ADD YEAR SPHERE:", slot, year);
}

void RoundPlayerModel::wonYearSphere(bool won) {
    _wonYearSphere = won;
    QMLogger::log(SELF, "WON YEAR SPHERE:", won);
}

nlohmann::json RoundPlayerModel::saveToObject() const {
    return {{"hasYearSphere", _hasYearSphere},
            {"hasWonYearSphere", _wonYearSphere},
            {"yearSphereID", _yearSphereID},
            {"yearSphereScore", _yearSphereScore}};
}

void RoundPlayerModel::setLoadedData(const nlohmann::json& record, int boardSize) {
    _wonYearSphere = fields::flag(record, "hasWonYearSphere").value_or(_wonYearSphere);

    const auto held = fields::flag(record, "hasYearSphere");
    const auto slot = fields::integer(record, "yearSphereID");
    const auto year = fields::integer(record, "yearSphereScore");
    // The three sphere fields are taken together or not at all. On a board of 20, slots 0 to 19
    // pass; a player who never held a sphere was saved with slot -1, so the current fields stay.
    if (held && slot && year && *slot >= 0 && *slot < boardSize) {
        _hasYearSphere = *held;
        _yearSphereID = *slot;
        _yearSphereScore = *year;
    }
}

void RoundPlayerModel::hold(int slot, int year) {
    // A year of 0 clears only the flag. The last slot and year remain, so check hasYearSphere
    // before using them.
    _hasYearSphere = year != 0;
    if (_hasYearSphere) {
        _yearSphereID = slot;
        _yearSphereScore = year;
    }
}

}  // namespace qm
