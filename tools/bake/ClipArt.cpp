/*
 * Finds icons in JSON clip-art sets and resolves aliases into flipped copies of their parents.
 * Parsed sets stay in _sets, which has no lock, so calls to find on one ClipArt must not overlap.
 */
#include "ClipArt.h"

#include <nlohmann/json.hpp>

namespace bake {
namespace {

using nlohmann::json;

std::optional<ClipArt::Icon> findIn(const json& set, const std::string& name) {
    if (const auto& icons = set.at("icons"); icons.contains(name)) {
        const json& icon = icons[name];
        return ClipArt::Icon{.body = icon.at("body"),
                             .width = icon.value("width", set.value("width", 16.0)),
                             .height = icon.value("height", set.value("height", 16.0))};
    }
    if (!set.contains("aliases") || !set["aliases"].contains(name)) {
        return std::nullopt;
    }
    const json& alias = set["aliases"][name];
    // A parent may be an alias too, so flips pile up along the chain.
    auto icon = findIn(set, alias.at("parent"));
    if (icon && alias.value("hFlip", false)) {
        // Mirrors within the same box: at width 24, x = 5 lands at 24 - 5 = 19.
        icon->body = fmt::format(R"svg(<g transform="matrix(-1 0 0 1 {} 0)">{}</g>)svg", icon->width, icon->body);
    }
    if (icon && alias.value("vFlip", false)) {
        icon->body = fmt::format(R"svg(<g transform="matrix(1 0 0 -1 0 {})">{}</g>)svg", icon->height, icon->body);
    }
    return icon;
}

}  // namespace

std::optional<ClipArt::Icon> ClipArt::find(const std::string& name) {
    const size_t colon = name.find(':');
    const std::string setName = name.substr(0, colon);
    const fs::path file = _folder / setName / "icons.json";
    if (!fs::is_directory(_folder)) {
        fail(_folder, "the clip art is not installed; build the target \"clip-art\"");
    }
    if (colon == std::string::npos || !fs::exists(file)) {
        return std::nullopt;
    }
    auto& set = _sets[setName];
    // If parsing throws, the entry stays null and the next call tries again.
    if (!set) {
        set = std::make_shared<const json>(json::parse(readFile(file)));
    }
    return findIn(*set, name.substr(colon + 1));
}

}  // namespace bake
