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

}  // namespace

NamedStore::NamedStore(std::string_view name) : _file(documentsFolder() / "stores" / (std::string(name) + ".json")) {}

nlohmann::json NamedStore::get(const std::string& key) const {
    return load()[key];
}

void NamedStore::set(const std::string& key, const nlohmann::json& value) const {
    auto values = load();
    values[key] = value;
    Files::inst().writeAsync(_file, jsonText(values, 4));
}

nlohmann::json NamedStore::load() const {
    auto values = parseJson(Files::inst().read(_file).value_or("{}"));
    if (values.is_object()) {
        return values;
    }
    auto& reported = runState<DamagedStores>().reported;
    if (std::ranges::find(reported, _file) == reported.end()) {
        reported.push_back(_file);
        trace("[object NamedStore] DAMAGED STORE:", _file);
    }
    return nlohmann::json::object();
}

}  // namespace platform
