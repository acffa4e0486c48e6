/*
 * Takes a snapshot of the score file, so later changes to the file show only after another read.
 */
#include "data/Winnings.h"

#include <nlohmann/json.hpp>

#include "core/QMData.h"
#include "data/Fields.h"

namespace qm {

Winnings Winnings::read() {
    Winnings winnings;
    // Held in a variable because items() only refers to the json, which must outlive the loop.
    const nlohmann::json scores = QMData::inst().getGlobal();
    for (const auto& [key, record] : scores.items()) {
        winnings._summaries[key] = {
            .prize = fields::flag(record, "wonPrize").value_or(false),
            .yearSpheres = std::max(fields::integer(record, "totalYearSpheres").value_or(0), 0),
        };
    }
    return winnings;
}

Winnings::Summary Winnings::of(int episodeID) const {
    // The lookup must build its key just as the score file does.
    const auto found = _summaries.find(QMData::globalKey(std::to_string(episodeID)));
    return found == _summaries.end() ? Summary() : found->second;
}

}  // namespace qm
