/*
 * Reads a components document, indexes its entries by id and turns an entry into a component when
 * one is first asked for. loadComponents() checks the file and passes a usable document to
 * adopt(), which fills the index and the menu and then tells the listeners. getComponent() looks
 * among the finished components first, then in the index, and builds through the factory
 * registered for the entry's class, so types must be registered before their components are
 * requested.
 */
#include "framework/components/ComponentManager.h"

#include <nlohmann/json.hpp>

#include "framework/analytics/Analytics.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Json.h"

namespace lv {
namespace {

using nlohmann::json;

/// None also when the member is not a text, or the entry not an object.
std::optional<std::string> textOf(const json& entry, const char* key) {
    const auto member = entry.find(key);
    return member != entry.end() && member->is_string() ? std::optional(member->get<std::string>()) : std::nullopt;
}

std::optional<json> readDocument(const std::filesystem::path& file) {
    Analytics::logDetail("Attempting to load and parse components JSON file: {0}", file);
    const auto text = platform::Files::inst().read(file);
    if (!text) {
        Analytics::logError(std::runtime_error("unreadable"), "An error occurred trying to load components JSON");
        return std::nullopt;
    }
    // An empty text ends here, without an error report.
    if (text->empty()) {
        return std::nullopt;
    }
    auto document = platform::parseJson(*text);
    if (document.is_discarded()) {
        Analytics::logError(std::runtime_error("malformed"), "Failed to parse components JSON file: {0}", file);
        return std::nullopt;
    }
    return document;
}

}  // namespace

// Both start as empty objects, so componentsData() gives {} until a document is loaded.
ComponentManager::ComponentManager()
    : _document(std::make_unique<json>(json::object())), _entries(std::make_unique<json>(json::object())) {}

// Defined here because the header only forward-declares json, and the unique_ptrs need the
// complete type to delete it.
ComponentManager::~ComponentManager() = default;

void ComponentManager::loadComponents(const std::optional<std::filesystem::path>& file) {
    if (!file || !platform::isThere(*file)) {
        Analytics::logWarning("Requested components.json file not found: {0}", file);
        return;
    }
    // contains() is false for a document that is not an object, so at() cannot throw here, and
    // adopt() can rely on the array.
    if (auto document = readDocument(*file);
        document && document->contains("components") && document->at("components").is_array()) {
        adopt(std::move(*document));
    }
}

// An entry without an id stays out of the index but can still be in the menu, with no id there. Of
// two entries with the same id, the later one wins.
void ComponentManager::adopt(json document) {
    *_document = std::move(document);
    _menuEntries.clear();
    for (const json& entry : _document->at("components")) {
        const auto id = textOf(entry, "id");
        if (id) {
            (*_entries)[*id] = entry;
        } else {
            Analytics::logWarning("Component does not have an id specified!!");
        }
        // Only the JSON value true counts; the text "true" or the number 1 does not.
        if (entry.contains("in_menu") && entry.at("in_menu") == true) {
            _menuEntries.push_back({id, textOf(entry, "thumbnail_url")});
        }
    }
    Analytics::logDetail("Updated comonents, menu component count of {0}", _menuEntries.size());
    // Comes last, so that listeners find the new entries and menu in place.
    dispatch(COMPONENTS_UPDATED);
}

std::shared_ptr<IComponent> ComponentManager::getComponent(const std::string& id, bool createIfNeeded) {
    // A null stored by setComponent() counts as not made, so the component is then built anew.
    if (const auto made = _components.find(id); made != _components.end() && made->second) {
        return made->second;
    }
    const json* entry = getComponentData(id);
    if (!createIfNeeded || !entry) {
        return nullptr;
    }
    const auto type = _types.find(textOf(*entry, "class").value_or(""));
    if (type == _types.end()) {
        return nullptr;
    }
    // Kept, so that later calls give the same object. Neither init() nor start() has been called
    // on it here.
    return _components[id] = type->second(id, textOf(*entry, "name").value_or(""));
}

void ComponentManager::setComponent(const std::string& id, std::shared_ptr<IComponent> component) {
    if (!id.empty()) {
        _components[id] = std::move(component);
    }
}

// The pointer leads into `_entries`, where a later document overwrites an entry in place and
// removes none; it stays valid, but what it points to may change.
const json* ComponentManager::getComponentData(const std::string& id) const {
    return !id.empty() && _entries->contains(id) ? &_entries->at(id) : nullptr;
}

}  // namespace lv
