#include "platform/scene/BitmapFont.h"

#include <pugixml.hpp>

#include "platform/runtime/Run.h"

namespace platform {
namespace {

/// In pixels. A larger measure is damage, and counts as 0: a text's sums of such could overflow.
constexpr double MAX_MEASURE = 65'536;

struct PublishedFonts {
    std::map<std::string, std::weak_ptr<BitmapFont>, std::less<>> byName;
};

}  // namespace

std::shared_ptr<BitmapFont> BitmapFont::read(const pugi::xml_node& description, Texture texture) {
    const auto units = [scale = texture.scale()](const pugi::xml_node& node, const char* name) {
        const double pixels = node.attribute(name).as_double();
        return std::abs(pixels) <= MAX_MEASURE ? pixels / scale : 0;
    };
    auto font = std::make_shared<BitmapFont>();
    font->_texture = std::move(texture);
    font->_size = std::abs(units(description.child("info"), "size"));
    font->_lineHeight = units(description.child("common"), "lineHeight");
    for (const auto& node : description.child("chars").children("char")) {
        font->_glyphs[node.attribute("id").as_uint()] = {
            {units(node, "x"), units(node, "y"), units(node, "width"), units(node, "height")},
            {units(node, "xoffset"), units(node, "yoffset")},
            units(node, "xadvance")};
    }
    for (const auto& node : description.child("kernings").children("kerning")) {
        const auto pair = pairOf(node.attribute("first").as_uint(), node.attribute("second").as_uint());
        font->_kernings[pair] = units(node, "amount");
    }
    font->_standIn = font->glyph(U'?');
    return font->_size >= 1 && font->_lineHeight >= 1 && !font->_glyphs.empty() ? font : nullptr;
}

void BitmapFont::publish(const std::string& name, const std::shared_ptr<BitmapFont>& font) {
    runState<PublishedFonts>().byName[name] = font;
}

std::shared_ptr<BitmapFont> BitmapFont::find(std::string_view name) {
    const auto& fonts = runState<PublishedFonts>().byName;
    const auto found = fonts.find(name);
    return found == fonts.end() ? nullptr : found->second.lock();
}

const BitmapFont::Glyph& BitmapFont::glyph(char32_t character) const {
    const auto found = _glyphs.find(character);
    return found == _glyphs.end() ? _standIn : found->second;
}

double BitmapFont::kerning(char32_t first, char32_t second) const {
    const auto found = _kernings.find(pairOf(first, second));
    return found == _kernings.end() ? 0 : found->second;
}

}  // namespace platform
