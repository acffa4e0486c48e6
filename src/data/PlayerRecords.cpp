/*
 * Converts rounds to and from saved JSON: progress within an episode, and a lasting summary of it.
 * Saved records are matched to rounds by round id, not by position, so their order does not matter
 * and unknown ones are passed over.
 */
#include "data/PlayerRecords.h"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>

#include "data/Fields.h"

namespace qm::records {
namespace {

using nlohmann::json;

json numbered(std::span<const RoundModel> rounds, json (RoundModel::*save)() const) {
    auto list = json::array();
    for (const auto& round : rounds) {
        auto record = std::invoke(save, round);
        // The list's size before the push is the record's position: 0, 1, 2 and so on.
        record["id"] = list.size();
        list.push_back(std::move(record));
    }
    return list;
}

template <class Round>
Round* roundOf(const json& record, std::span<Round> rounds) {
    const auto id = fields::integer(record, "roundID");
    // A record without a readable id holds an empty optional, which equals no round's id.
    const auto found = std::ranges::find_if(rounds, [&](const RoundModel& round) { return round.id() == id; });
    return found == rounds.end() ? nullptr : &*found;
}

bool holdsSphere(const json& summary) {
    // An empty optional compares less than any number, so a missing year does not count.
    return fields::integer(summary, "yearSphere") > RoundPlayerModel::NO_SPHERE;
}

}  // namespace

json progress(std::span<const RoundModel> rounds) {
    return numbered(rounds, &RoundModel::saveToObject);
}

void restoreProgress(const json& saved, std::span<RoundModel> rounds, int boardSize) {
    if (!saved.is_array()) {
        return;
    }
    for (const auto& record : saved) {
        if (auto* round = roundOf(record, rounds)) {
            round->loadFromObject(record, boardSize);
        }
    }
}

json mergeSummary(json stored, std::span<const RoundModel> rounds, bool won) {
    json entry = stored.is_object() ? std::move(stored) : json::object();
    // A prize once won stays won, whatever later plays bring.
    entry["wonPrize"] = won || fields::flag(entry, "wonPrize").value_or(false);

    auto& summaries = entry["rounds"];
    // Only an entry without summaries gets a fresh list; an existing one is updated in place.
    if (!summaries.is_array() || summaries.empty()) {
        summaries = numbered(rounds, &RoundModel::saveToGlobalObject);
    }
    for (auto& summary : summaries) {
        if (const auto* round = roundOf(summary, rounds)) {
            round->updateGlobalObject(summary);
        }
    }
    // Counts all summaries, including those that match no round here.
    entry["totalYearSpheres"] = std::count_if(summaries.begin(), summaries.end(), holdsSphere);
    return entry;
}

}  // namespace qm::records
