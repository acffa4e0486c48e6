/*
 * Looks up texts by key and lays a JSON file over them. The whole file is parsed before the first
 * entry is stored; entries are then checked and stored one by one, so those ahead of a refused one
 * have already taken effect.
 */
#include "platform/runtime/Settings.h"

#include <fmt/core.h>

#include <nlohmann/json.hpp>

#include "platform/runtime/Files.h"

namespace platform {

std::string Settings::get(std::string_view key) const {
    const auto found = _values.find(key);
    return found == _values.end() ? std::string() : found->second;
}

void Settings::overlay(const std::filesystem::path& file) {
    // Does not return, so the code after each check can rely on what was checked.
    const auto fail = [&](const std::string& problem) {
        throw std::runtime_error(fmt::format("settings file {}: {}", file.string(), problem));
    };
    const auto text = readFile(file);
    if (!text) {
        fail("cannot be read");
    }

    std::string lastKey;
    // Called by the parser as it reads, to remember how far it came. Returning true keeps the
    // value in the document.
    const auto noteKey = [&](int, nlohmann::json::parse_event_t event, const nlohmann::json& parsed) {
        if (event == nlohmann::json::parse_event_t::key) {
            lastKey = parsed.dump();
        }
        return true;
    };
    // The parser's own message quotes the input, which may be a secret.
    const auto document = nlohmann::json::parse(*text, noteKey, false);
    if (document.is_discarded()) {
        fail(lastKey.empty() ? "is not valid JSON" : "is not valid JSON at or after the key " + lastKey);
    }
    if (!document.is_object()) {
        fail("must hold a JSON object");
    }
    for (const auto& [key, value] : document.items()) {
        const std::string quoted = nlohmann::json(key).dump();
        // Only keys that already exist can be overlaid, so a misspelt one is refused.
        if (!_values.contains(key)) {
            fail("unknown key " + quoted);
        }
        if (!value.is_string()) {
            fail("the value of " + quoted + " must be a text");
        }
        _values[key] = value.get<std::string>();
    }
}

}  // namespace platform
