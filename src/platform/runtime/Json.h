#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace platform {

/// Parses JSON from outside. The result `is_discarded` when the text is malformed, or nested so deeply that
/// copying or writing it could exhaust the stack.
nlohmann::json parseJson(std::string_view text);

/// Writes JSON on one line, or indented by that many blanks. Malformed UTF-8 is replaced, not thrown at.
std::string jsonText(const nlohmann::json& value, int indent = -1);

}  // namespace platform
