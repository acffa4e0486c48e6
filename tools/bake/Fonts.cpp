/*
 * Turns each font element of a list into a texture and an XML description, once for each content
 * scale. At each scale the glyphs are drawn first, because the packing and both written files
 * depend on them. One page layout then serves the description and the picture alike, so that the
 * rectangles in one match the pixels in the other. The scales run in parallel, and a failure at
 * any of them is reported with the name of the font.
 */
#include "Fonts.h"

#include <algorithm>
#include <cmath>

#include "Packer.h"
#include "Typeface.h"

namespace bake {
namespace {

using Glyph = Typeface::Glyph;

/// Each glyph's rectangle takes in this much clear ground, so that smoothing does not clip its edge.
constexpr int MARGIN = 1;

constexpr std::u32string_view PRINTABLE_ASCII =
    U" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
constexpr std::u32string_view TYPOGRAPHIC = U"‘’“”–—…•€™Œœ";
constexpr char32_t NO_BREAK_SPACE = 0xa0;
constexpr char32_t SOFT_HYPHEN = 0xad;

struct Font {
    std::string name;
    int size = 0;
    int lineHeight = 0;
    int base = 0;
    std::vector<Glyph> glyphs;
    Page page;
};

// The codes to draw: 95 of ASCII, those from U+00A0 to U+00FF but for the soft hyphen, and the
// typographic extras. The three groups do not overlap, so no code comes twice.
std::u32string repertoire() {
    std::u32string codes(PRINTABLE_ASCII);
    for (char32_t code = NO_BREAK_SPACE; code <= 0xff; ++code) {
        if (code != SOFT_HYPHEN) {
            codes += code;
        }
    }
    return codes.append(TYPOGRAPHIC);
}

std::vector<Glyph> drawGlyphs(const Typeface& typeface, const Typeface& standIn) {
    std::vector<Glyph> glyphs;
    for (const char32_t code : repertoire()) {
        // A face made for Japanese sets its ellipsis at half height.
        auto glyph = code == U'…' ? standIn.glyph(code) : typeface.glyph(code);
        if (!glyph) {
            glyph = standIn.glyph(code);
        }
        // A code that neither face has is left out of the font without an error.
        if (glyph) {
            glyphs.push_back(std::move(*glyph));
        }
    }
    return glyphs;
}

/// The smallest page whose sides are powers of two, as mip-maps need.
Page layOut(const Font& font, int border) {
    std::vector<Box> boxes;
    boxes.reserve(font.glyphs.size());
    for (const Glyph& glyph : font.glyphs) {
        // The packer sorts the boxes, so each one carries its glyph's position in `font.glyphs` as
        // its index.
        boxes.push_back({boxes.size(), glyph.image.width() + 2 * MARGIN, glyph.image.height() + 2 * MARGIN});
    }
    for (int width = 128; width <= MAX_PAGE_SIDE; width *= 2) {
        // Trying the half-height page first makes the areas grow steadily: 128x64, 128x128,
        // 256x128, 256x256. The first fit is therefore the smallest. The full size is returned,
        // since the packed page is cropped to its boxes.
        for (const int height : {width / 2, width}) {
            if (auto page = packPage(boxes, width, height, border)) {
                return {width, height, std::move(page->boxes)};
            }
        }
    }
    throw std::runtime_error("its glyphs do not fit on one page");
}

void append(pugi::xml_node parent, const char* name, std::initializer_list<std::pair<const char*, int>> attributes) {
    auto element = parent.append_child(name);
    for (const auto& [key, value] : attributes) {
        element.append_attribute(key) = value;
    }
}

/// Only the pairs of everyday text: the whole repertoire would make a table of thousands.
void describeKernings(pugi::xml_node kernings, const Typeface& typeface) {
    const std::u32string codes = std::u32string(PRINTABLE_ASCII) + U"‘’“”";
    for (const char32_t first : codes) {
        for (const char32_t second : codes) {
            // A pair that needs no adjustment gives 0 and is left out. With 99 codes, 9801 pairs
            // are tried.
            if (const int amount = typeface.kerning(first, second)) {
                append(kernings, "kerning", {{"first", first}, {"second", second}, {"amount", amount}});
            }
        }
    }
}

// The offsets lead to the box, not to the ink, so the margin comes off both. A line height of 40
// and capitals 24 high put the baseline at (40 + 24) / 2 = 32. The `yoffset` of such a capital is
// 32 - 24 - 1 = 7, and its ink starts on row 8.
std::string describe(const Font& font, const Typeface& typeface) {
    pugi::xml_document document;
    auto root = document.append_child("font");
    append(root, "info", {{"size", font.size}});
    root.child("info").prepend_attribute("face") = font.name.c_str();
    append(root, "common", {{"lineHeight", font.lineHeight}, {"base", font.base}});
    const auto chars = root.append_child("chars");
    for (const Box& box : font.page.boxes) {
        const Glyph& glyph = font.glyphs[box.index];
        // Without this, the margins alone would give a blank glyph a box of 2x2 pixels to draw.
        // Its advance still counts.
        const bool isBlank = glyph.image.pixels().empty();
        append(chars, "char",
               {{"id", glyph.code},
                {"x", box.x},
                {"y", box.y},
                {"width", isBlank ? 0 : box.width},
                {"height", isBlank ? 0 : box.height},
                {"xoffset", glyph.left - MARGIN},
                {"yoffset", font.base - glyph.top - MARGIN},
                {"xadvance", glyph.advance}});
    }
    describeKernings(root.append_child("kernings"), typeface);
    return xmlText(document);
}

Bitmap paint(const Font& font) {
    Bitmap image(font.page.width, font.page.height);
    for (const Box& box : font.page.boxes) {
        image.paste(font.glyphs[box.index].image, box.x + MARGIN, box.y + MARGIN, 0);
    }
    return image;
}

void bakeFont(pugi::xml_node recipe, int scale, Output& output) {
    const double em = recipe.attribute("em").as_double() * scale;
    const Typeface typeface(recipe.attribute("family").value(), recipe.attribute("style").as_string("Regular"), em);
    Font font{.name = recipe.attribute("name").value(),
              .size = recipe.attribute("size").as_int() * scale,
              .lineHeight = recipe.attribute("line-height").as_int() * scale,
              .glyphs = drawGlyphs(typeface, {"Roboto", recipe.attribute("stand-in").as_string("Regular"), em})};
    if (font.name.empty() || font.size <= 0 || font.lineHeight <= 0 || em <= 0) {
        throw std::runtime_error("it needs a name, a size, an em and a line-height");
    }
    // Capitals stand in the middle of the line, so that a centred label looks centred.
    font.base = (font.lineHeight + typeface.glyph('H').value().top) / 2;
    font.page = layOut(font, recipe.attribute("border").as_int(1) * scale);

    // A font's own folder goes before the one that its list states for all.
    const char* const sharedFolder = recipe.parent().attribute("folder").value();
    const fs::path folder = folderAtScale(recipe.attribute("folder").as_string(sharedFolder), scale);
    output.write(folder / (font.name + ".fnt"), describe(font, typeface));
    output.write(folder / (font.name + ".png"), paint(font).png());
}

}  // namespace

void bakeFonts(const fs::path& list, Output& output) {
    const auto document = readXml(list);
    for (const auto recipe : document.document_element().children("font")) {
        try {
            inParallel(std::size(SCALES), [&](size_t i) { bakeFont(recipe, SCALES[i], output); });
        } catch (const std::exception& error) {
            fail(list, "font \"{}\": {}", recipe.attribute("name").value(), error.what());
        }
    }
}

}  // namespace bake
