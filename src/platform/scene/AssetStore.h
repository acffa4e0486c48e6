#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <pugixml.hpp>

#include "platform/runtime/Object.h"
#include "platform/scene/BitmapFont.h"

namespace platform {

/// Traces that a picture or font that must be there is not.
void reportMissing(std::string_view name);

/// Decodes one picture on the loop, for what must be on the very first frame. A failure is reported.
Texture loadTextureNow(const std::filesystem::path& file);

/// Pictures, atlases, bitmap fonts, XML and JSON, loaded off the loop and looked up by name: a file's name less
/// its extension, or a picture's name in its atlas. An atlas or a font goes with the picture of the same name
/// beside it. Textures are shared, so those in use outlive the store.
class AssetStore : public Object {
public:
    /// `scale` pixels of the files make one logical unit.
    explicit AssetStore(double scale = 1);
    ~AssetStore() override;

    /// Frees all that was loaded and abandons a load under way.
    void dispose() override;

    /// Queues a file, or a folder with everything under it. A folder that bears the name of a kind of file, such as
    /// "events.xml", stands where that file should, and counts as one that cannot be read.
    void enqueue(const std::filesystem::path& path, bool mipmaps = false);

    /// Loads what is queued. `onProgress` hears fractions up to 1, and 1 exactly once, on a later frame and whatever
    /// fails: a file that cannot be used is traced and passed over.
    void load(Lifetime owner, std::function<void(double)> onProgress);

    /// Whether a queued file was missing or damaged.
    bool hasFailures() const { return _failed; }

    /// A picture that must be there. If it is not, that is reported and the empty texture returned.
    Texture texture(std::string_view name) const;

    /// The empty texture when there is no such picture.
    Texture findTexture(std::string_view name) const;
    void removeTexture(std::string_view name);

    /// The document's root element, which is valid while the store holds it; empty when there is none.
    pugi::xml_node xml(std::string_view name) const;

    /// Null when there is none.
    const nlohmann::json* json(std::string_view name) const;

private:
    struct Group;
    struct Decoded;

    template <class T>
    using ByName = std::map<std::string, T, std::less<>>;

    static Decoded decode(const Group& group);
    void adopt(const Group& group, Decoded decoded);
    void adoptAtlas(const Group& group, const pugi::xml_node& atlas, const Texture& whole);
    void fail(const std::filesystem::path& file);

    double _scale;
    std::vector<Group> _queue;
    ByName<Texture> _textures;
    ByName<std::shared_ptr<BitmapFont>> _fonts;
    ByName<std::shared_ptr<pugi::xml_document>> _documents;
    ByName<std::shared_ptr<nlohmann::json>> _objects;
    bool _failed = false;
};

}  // namespace platform
