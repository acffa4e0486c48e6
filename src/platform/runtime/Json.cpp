#include "platform/runtime/Json.h"

#include <nlohmann/json.hpp>

namespace platform {

nlohmann::json parseJson(std::string_view text) {
    constexpr int MAX_DEPTH = 64;
    bool tooDeep = false;
    const auto watchDepth = [&](int depth, nlohmann::json::parse_event_t, const nlohmann::json&) {
        tooDeep = tooDeep || depth > MAX_DEPTH;
        return true;
    };
    auto value = nlohmann::json::parse(text, watchDepth, false);
    if (tooDeep) {
        return nlohmann::json::value_t::discarded;
    }
    return value;
}

std::string jsonText(const nlohmann::json& value, int indent) {
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace platform
