/*
 * Reads numbers, texts and flags from XML and JSON, giving an empty result where a value is
 * missing or unfit. Both integer readers end in one range check.
 */
#include "data/Fields.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/runtime/Number.h"
#include "platform/runtime/Text.h"

namespace qm::fields {
namespace {

std::optional<int> wholePart(double number) {
    // Not-a-number fails the comparison, so the cast only sees values an int can hold. 12.9 gives
    // 12.
    return std::abs(number) <= MAX_NUMBER ? std::optional(static_cast<int>(number)) : std::nullopt;
}

}  // namespace

std::optional<int> integer(std::string_view text) {
    // Blank text is ruled out first, so the result does not depend on how readNumber treats it.
    return platform::trimmed(text).empty() ? std::nullopt : wholePart(platform::readNumber(text));
}

std::string text(pugi::xml_node parent, const std::string& child) {
    return std::string(platform::trimmed(parent.child(child.c_str()).text().get()));
}

const nlohmann::json& member(const nlohmann::json& record, const char* key) {
    // Static, so that the reference returned for a missing member stays valid.
    static const nlohmann::json NONE;
    const auto found = record.find(key);
    return found == record.end() ? NONE : *found;
}

std::optional<int> integer(const nlohmann::json& record, const char* key) {
    const auto& value = member(record, key);
    if (value.is_string()) {
        return integer(value.get_ref<const std::string&>());
    }
    return value.is_number() ? wholePart(value.get<double>()) : std::nullopt;
}

std::optional<bool> flag(const nlohmann::json& record, const char* key) {
    const auto& value = member(record, key);
    return value.is_boolean() ? std::optional(value.get<bool>()) : std::nullopt;
}

}  // namespace qm::fields
