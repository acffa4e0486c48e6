#pragma once

#include "platform/scene/BitmapFont.h"
#include "platform/scene/DisplayObject.h"

namespace platform {

/// What a text field does about a text that is too much for its box.
enum class TextFit {
    /// Leaves out the lines that there is no room for.
    fixed,
    /// Uses the largest size at which the text fits.
    shrink,
    /// Makes the box exactly as high as the text.
    grow,
};

struct TextFormat {
    std::string_view font;
    double size = 12;
    Color color = WHITE;
    HAlign hAlign = HAlign::center;
    VAlign vAlign = VAlign::center;
    TextFit fit = TextFit::fixed;
    /// Added to the font's line height, at the font's own size.
    double lineSpacing = 0;
};

/// UTF-8 text in a bitmap font, wrapped to a box:
///
///     auto title = add<TextField>(460, 80, text, TextFormat{.font = "brady", .size = 50, .fit = TextFit::shrink});
class TextField : public Box {
public:
    TextField(double width, double height, std::string_view text, const TextFormat& format);

    const std::string& text() const { return _text; }
    void setText(std::string_view text);

    double fontSize() const { return _format.size; }
    void setFontSize(double size);
    void setFit(TextFit fit);

    /// The room that the lines take up, in the field's own space.
    Rect textBounds() const { return layout().bounds; }

    /// Whether lines had to be left out.
    bool overflows() const { return layout().overflows; }

protected:
    Rect box() const override;
    void resized() override { _layout.reset(); }
    void paint(const Painter& painter) const override;

private:
    struct PlacedGlyph {
        Rect picture;
        Rect target;
    };

    struct Layout {
        std::vector<PlacedGlyph> glyphs;
        Rect bounds;
        bool overflows = false;
    };

    const Layout& layout() const;
    Layout layOut() const;
    void reflow();

    std::string _text;
    TextFormat _format;
    std::shared_ptr<BitmapFont> _font;
    mutable std::optional<Layout> _layout;
};

}  // namespace platform
