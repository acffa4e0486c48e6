#include "platform/scene/AssetStore.h"

#include <nlohmann/json.hpp>

#include "platform/runtime/Files.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Trace.h"
#include "platform/scene/Png.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

struct Decoders {
    Worker& next() { return workers[turn++ % workers.size()]; }

    std::array<Worker, 2> workers;
    std::size_t turn = 0;
};

template <class Map>
typename Map::mapped_type lookUp(const Map& map, std::string_view name) {
    const auto found = map.find(name);
    return found == map.end() ? typename Map::mapped_type() : found->second;
}

}  // namespace

/// The files of one name in one folder.
struct AssetStore::Group {
    fs::path stem;
    bool mipmaps = false;
    fs::path picture;
    fs::path document;
    fs::path object;
};

struct AssetStore::Decoded {
    std::optional<Bitmap> picture;
    std::shared_ptr<pugi::xml_document> document;
    std::shared_ptr<nlohmann::json> object;
    std::vector<fs::path> failures;
};

void reportMissing(std::string_view name) {
    trace("[object AssetStore] MISSING:", name);
    device().observe("missing", name);
}

Texture loadTextureNow(const fs::path& file) {
    auto picture = decodePng(readFile(file).value_or(""));
    if (!picture) {
        reportMissing(file.stem().string());
        return {};
    }
    return Texture(std::make_shared<TexturePage>(std::move(*picture), file), 1, file.stem());
}

AssetStore::AssetStore(double scale) : _scale(scale) {}

AssetStore::~AssetStore() = default;

void AssetStore::dispose() {
    Object::dispose();
    _textures.clear();
    _fonts.clear();
    _documents.clear();
    _objects.clear();
}

void AssetStore::enqueue(const fs::path& path, bool mipmaps) {
    static constexpr std::pair<std::string_view, fs::path Group::*> KINDS[] = {
        {".png", &Group::picture},  {".atf", &Group::picture}, {".xml", &Group::document},
        {".fnt", &Group::document}, {".json", &Group::object},
    };
    const auto* kind = std::ranges::find(KINDS, lowerCase(path.extension().string()),
                                         &std::pair<std::string_view, fs::path Group::*>::first);
    std::error_code error;
    if (fs::is_directory(path, error)) {
        if (kind != std::end(KINDS)) {
            fail(path);  // a folder in the place of a file
            return;
        }
        for (const fs::path& entry : listFolder(path)) {
            // A link to a folder could lead round in a circle.
            if (!entry.filename().string().starts_with('.') &&
                !(fs::is_symlink(entry, error) && fs::is_directory(entry, error))) {
                enqueue(entry, mipmaps);
            }
        }
        return;
    }
    if (kind == std::end(KINDS)) {
        if (!isThere(path)) {
            fail(path);
        }
        return;
    }
    const fs::path stem = path.parent_path() / path.stem();
    auto group = std::ranges::find(_queue, stem, &Group::stem);
    if (group == _queue.end()) {
        group = _queue.insert(group, {.stem = stem, .mipmaps = mipmaps});
    }
    (*group).*kind->second = path;
}

void AssetStore::load(Lifetime owner, std::function<void(double)> onProgress) {
    const auto report = [owner = std::move(owner), onProgress = std::move(onProgress)](double progress) {
        owner.run([&] { onProgress(progress); });
    };
    if (_queue.empty()) {
        afterFrames(1, [report] { report(1); });
    }
    const auto loaded = std::make_shared<double>(0);
    const auto total = static_cast<double>(_queue.size());
    for (const Group& group : std::exchange(_queue, {})) {
        runState<Decoders>().next().run(
            *this, [group] { return decode(group); },
            [=, this](Decoded decoded) {
                adopt(group, std::move(decoded));
                report(++*loaded / total);
            });
    }
}

AssetStore::Decoded AssetStore::decode(const Group& group) {
    Decoded result;
    const auto read = [&](const fs::path& file, const auto& parse) {
        if (file.empty()) {
            return;
        }
        const auto contents = readFile(file);
        if (!contents || !parse(*contents)) {
            result.failures.push_back(file);
        }
    };
    read(group.picture, [&](const std::string& data) { return (result.picture = decodePng(data)).has_value(); });
    read(group.document, [&](const std::string& text) {
        auto document = std::make_shared<pugi::xml_document>();
        result.document = document->load_buffer(text.data(), text.size()) ? document : nullptr;
        return result.document != nullptr;
    });
    read(group.object, [&](const std::string& text) {
        auto object = std::make_shared<nlohmann::json>(parseJson(text));
        result.object = object->is_discarded() ? nullptr : object;
        return result.object != nullptr;
    });
    return result;
}

void AssetStore::adopt(const Group& group, Decoded decoded) {
    for (const fs::path& file : decoded.failures) {
        fail(file);
    }
    const std::string name = group.stem.filename();
    if (decoded.object) {
        _objects[name] = decoded.object;
    }
    Texture whole;
    if (decoded.picture) {
        whole = Texture(std::make_shared<TexturePage>(std::move(*decoded.picture), group.picture, group.mipmaps),
                        _scale, name);
    }

    const pugi::xml_node root = decoded.document ? decoded.document->document_element() : pugi::xml_node();
    const std::string_view kind = root.name();
    if (kind != "TextureAtlas" && kind != "font") {
        if (root) {
            _documents[name] = decoded.document;
        }
        if (whole) {
            _textures[name] = whole;
        }
    } else if (group.picture.empty()) {
        fail(group.stem.string() + ".png");
    } else if (whole && kind == "TextureAtlas") {
        adoptAtlas(group, root, whole);
    } else if (whole) {
        const auto& font = _fonts[name] = BitmapFont::read(root, whole);
        if (font) {
            BitmapFont::publish(name, font);
        } else {
            fail(group.document);
        }
    }
}

void AssetStore::adoptAtlas(const Group& group, const pugi::xml_node& atlas, const Texture& whole) {
    const Rect page = whole.pixelsOf(whole.bounds());
    bool sound = true;
    for (const pugi::xml_node& node : atlas.children("SubTexture")) {
        const std::string name = node.attribute("name").value();
        const Rect region{node.attribute("x").as_double(), node.attribute("y").as_double(),
                          node.attribute("width").as_double(), node.attribute("height").as_double()};
        if (!name.empty() && region.width >= 1 && region.height >= 1 && page.contains({region.x, region.y}) &&
            page.contains({region.right(), region.bottom()})) {
            _textures[name] = Texture(whole.page(), region, _scale, name);
        } else {
            sound = false;
        }
    }
    if (!sound) {
        fail(group.document);
    }
}

void AssetStore::fail(const fs::path& file) {
    _failed = true;
    trace(this, "MISSING OR DAMAGED FILE:", file);
}

Texture AssetStore::texture(std::string_view name) const {
    Texture found = findTexture(name);
    if (!found) {
        reportMissing(name);
    }
    return found;
}

Texture AssetStore::findTexture(std::string_view name) const {
    return lookUp(_textures, name);
}

void AssetStore::removeTexture(std::string_view name) {
    _textures.erase(std::string(name));
}

pugi::xml_node AssetStore::xml(std::string_view name) const {
    const auto document = lookUp(_documents, name);
    return document ? document->document_element() : pugi::xml_node();
}

const nlohmann::json* AssetStore::json(std::string_view name) const {
    return lookUp(_objects, name).get();
}

}  // namespace platform
