#pragma once

#include <map>
#include <unordered_map>

#include "platform/scene/Painter.h"

namespace pugi {
class xml_node;
}

namespace platform {

/// A typeface as pictures on one page. All its measures are in logical units at its own `size`.
class BitmapFont {
public:
    struct Glyph {
        /// On the font's texture.
        Rect picture;
        Point offset;
        double advance = 0;
    };

    /// Null when the description is not that of a usable font.
    static std::shared_ptr<BitmapFont> read(const pugi::xml_node& description, Texture texture);

    /// Text fields find a font by its name for as long as someone holds it.
    static void publish(const std::string& name, const std::shared_ptr<BitmapFont>& font);
    static std::shared_ptr<BitmapFont> find(std::string_view name);

    double size() const { return _size; }
    double lineHeight() const { return _lineHeight; }
    const Texture& texture() const { return _texture; }

    /// A question mark stands in for a character that the font lacks.
    const Glyph& glyph(char32_t character) const;
    double kerning(char32_t first, char32_t second) const;

    Smoothing smoothing() const { return _smoothing; }
    void setSmoothing(Smoothing smoothing) { _smoothing = smoothing; }

private:
    static std::uint64_t pairOf(char32_t first, char32_t second) { return std::uint64_t{first} << 32U | second; }

    Texture _texture;
    double _size = 0;
    double _lineHeight = 0;
    std::unordered_map<char32_t, Glyph> _glyphs;
    Glyph _standIn;
    std::unordered_map<std::uint64_t, double> _kernings;
    Smoothing _smoothing = Smoothing::bilinear;
};

}  // namespace platform
