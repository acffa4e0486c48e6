#pragma once

#include <nlohmann/json_fwd.hpp>
#include <span>

#include "data/RoundModel.h"

/// The contents of the two kinds of player file: an episode's progress, and its summary in the score file.
namespace qm::records {

/// One record for each round.
nlohmann::json progress(std::span<const RoundModel> rounds);

/// Gives each saved record to its round. Records that are damaged or name no round are passed over.
void restoreProgress(const nlohmann::json& saved, std::span<RoundModel> rounds, int boardSize);

/// The summary after one more completed play. Spheres and the prize of earlier plays in `stored` are kept.
nlohmann::json mergeSummary(nlohmann::json stored, std::span<const RoundModel> rounds, bool won);

}  // namespace qm::records
