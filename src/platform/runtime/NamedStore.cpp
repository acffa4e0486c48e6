#include "platform/runtime/NamedStore.h"

#include <nlohmann/json.hpp>

#include "platform/runtime/Files.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Trace.h"

namespace platform {
namespace {

/// Stores are read often; each damaged one is reported once.
struct DamagedStores {
    std::vector<std::filesystem::path> reported;
};

nlohmann::json valuesOf(const std::filesystem::path& file, const std::optional<std::string>& text) {
    auto values = parseJson(text.value_or("{}"));
    if (values.is_object()) {
        return values;
    }
    auto& reported = runState<DamagedStores>().reported;
    if (std::ranges::find(reported, file) == reported.end()) {
        reported.push_back(file);
        trace("[object NamedStore] DAMAGED STORE:", file);
    }
    return nlohmann::json::object();
}

}  // namespace

NamedStore::NamedStore(std::string_view name) : _file(documentsFolder() / "stores" / (std::string(name) + ".json")) {}

nlohmann::json NamedStore::get(const std::string& key) const {
    return valuesOf(_file, Files::inst().read(_file))[key];
}

void NamedStore::set(const std::string& key, const nlohmann::json& value) const {
    const auto text = Files::inst().read(_file);
    if (!text && isThere(_file)) {
        // Writing now would drop the store's other values.
        trace("[object NamedStore] UNABLE TO READ:", _file);
        return;
    }
    auto values = valuesOf(_file, text);
    values[key] = value;
    Files::inst().writeAsync(_file, jsonText(values, 4));
}

}  // namespace platform
