#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

/// Checked readers for the values in episode documents and player records. None of them throws.
namespace qm::fields {

/// The largest magnitude that counts as a number here; sums over an episode's rounds stay well inside an int.
inline constexpr int MAX_NUMBER = 99'999'999;

/// The whole part of a decimal number; none for any other text.
std::optional<int> integer(std::string_view text);

/// The text of a child element without the white space around it; empty without that child.
std::string text(pugi::xml_node parent, const std::string& child);

/// The member of a JSON object; null for a missing member and for anything that is not an object.
const nlohmann::json& member(const nlohmann::json& record, const char* key);

/// A member that holds a number, or the text of one, as a whole number.
std::optional<int> integer(const nlohmann::json& record, const char* key);

std::optional<bool> flag(const nlohmann::json& record, const char* key);

}  // namespace qm::fields
