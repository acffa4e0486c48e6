#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

#include "framework/components/IComponent.h"
#include "platform/runtime/EventDispatcher.h"
#include "platform/runtime/Run.h"

namespace lv {

struct MenuEntry {
    std::optional<std::string> id;
    std::optional<std::string> thumbnailUrl;
};

/// Holds the components document and makes its components on demand:
///
///     {"components": [{"id": "quiz", "class": "show.Quiz", "name": "Quiz", "in_menu": true, "thumbnail_url": "..."}]}
class ComponentManager : public platform::EventDispatcher, private platform::Singleton<ComponentManager> {
public:
    /// A document has been loaded.
    static constexpr std::string_view COMPONENTS_UPDATED = "components_updated";
    static constexpr std::string_view COMPONENT_WILL_START = "component_will_start";
    static constexpr std::string_view COMPONENT_DID_START = "component_did_start";
    static constexpr std::string_view COMPONENT_WILL_STOP = "component_will_stop";
    static constexpr std::string_view COMPONENT_DID_STOP = "component_did_stop";

    static ComponentManager& instance() { return inst(); }

    ComponentManager();
    ~ComponentManager() override;

    /// Lets a document name `T`, which is constructed from its id and its name. A document can make no other types.
    template <class T>
    void registerType(const std::string& className) {
        _types[className] = [](const std::string& id, const std::string& name) {
            return std::make_shared<T>(id, name);
        };
    }

    /// Replaces the document and the menu entries; earlier entries and components stay reachable by their ids. A file
    /// that cannot be used is logged and changes nothing.
    void loadComponents(const std::optional<std::filesystem::path>& file);

    /// Null when there is none and none can be made.
    std::shared_ptr<IComponent> getComponent(const std::string& id, bool createIfNeeded = true);
    void setComponent(const std::string& id, std::shared_ptr<IComponent> component);

    /// The document's entry, or null.
    const nlohmann::json* getComponentData(const std::string& id) const;
    const nlohmann::json& componentsData() const { return *_document; }
    const std::vector<MenuEntry>& menuComponents() const { return _menuEntries; }

private:
    using Factory = std::function<std::shared_ptr<IComponent>(const std::string& id, const std::string& name)>;

    void adopt(nlohmann::json document);

    std::unique_ptr<nlohmann::json> _document;
    /// An object of the entries by id.
    std::unique_ptr<nlohmann::json> _entries;
    std::vector<MenuEntry> _menuEntries;
    std::map<std::string, Factory> _types;
    std::map<std::string, std::shared_ptr<IComponent>> _components;
};

}  // namespace lv
