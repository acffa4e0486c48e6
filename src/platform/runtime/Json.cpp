#include "platform/runtime/Json.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace platform {
namespace {

bool isDeeperThan(const nlohmann::json& value, int levels) {
    return value.is_structured() && std::any_of(value.begin(), value.end(), [levels](const nlohmann::json& inner) {
               return levels == 0 || isDeeperThan(inner, levels - 1);
           });
}

}  // namespace

nlohmann::json parseJson(std::string_view text) {
    constexpr int MAX_DEPTH = 64;
    // Not by the parser's callback, with which a list of objects takes the square of its length in time.
    auto value = nlohmann::json::parse(text, nullptr, false);
    if (isDeeperThan(value, MAX_DEPTH)) {
        return nlohmann::json::value_t::discarded;
    }
    return value;
}

std::string jsonText(const nlohmann::json& value, int indent) {
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace platform
