#include "platform/runtime/NamedStore.h"

#include <nlohmann/json.hpp>

#include "platform/runtime/Files.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Trace.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

/// Stores are read often; each damaged one is reported once.
struct DamagedStores {
    std::vector<std::filesystem::path> reported;
};

/// The stores whose leftovers have been cleared away in this run.
struct ClearedStores {
    std::vector<std::filesystem::path> files;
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

NamedStore::NamedStore(std::string_view name) : _file(file(name)) {
    auto& cleared = runState<ClearedStores>().files;
    if (std::ranges::find(cleared, _file) == cleared.end()) {
        // What a kill left of a write of it, before it is first used.
        cleared.push_back(_file);
        Files::inst().removeLeftover(temporaryFileOf(_file));
    }
}

std::filesystem::path NamedStore::folder() {
    return documentsFolder() / "stores";
}

std::filesystem::path NamedStore::file(std::string_view name) {
    return folder() / (std::string(name) + ".json");
}

bool NamedStore::isReadable() const {
    if (Files::inst().read(_file)) {
        return true;
    }
    // Absent, and seen to be: a folder that cannot be searched, or a file where the folder goes, hides what it holds.
    std::error_code error;
    const bool absent = fs::symlink_status(_file, error).type() == fs::file_type::not_found &&
                        (!error || error == std::errc::no_such_file_or_directory);
    return absent && !leadsNowhere(folder());
}

nlohmann::json NamedStore::get(const std::string& key) const {
    return valuesOf(_file, Files::inst().read(_file))[key];
}

void NamedStore::set(const std::string& key, const nlohmann::json& value) const {
    const auto text = Files::inst().read(_file);
    if (!text && isFile(_file)) {
        // Writing now would drop the store's other values, which a later read may yet give.
        trace("[object NamedStore] UNABLE TO READ:", _file);
        return;
    }
    auto values = parseJson(text.value_or("{}"));
    std::error_code absent;
    if (!values.is_object() || (!text && fs::symlink_status(_file, absent).type() != fs::file_type::not_found)) {
        // What stands there cannot be a store, but it is the player's, and kept.
        const auto aside = Files::inst().moveAside(_file);
        trace("[object NamedStore]",
              aside ? "MOVE UNREADABLE STORE TO:" : "UNABLE TO MOVE UNREADABLE STORE:", aside.value_or(_file));
        if (!aside) {
            return;
        }
        values = nlohmann::json::object();
    }
    values[key] = value;
    Files::inst().writeAsync(_file, jsonText(values, 4));
}

}  // namespace platform
