#include "Typeface.h"

#include <fontconfig/fontconfig.h>
#include <freetype/freetype.h>
#include <hb-ft.h>

#include <cmath>

#include "Support.h"

namespace bake {
namespace {

/// FreeType and HarfBuzz count in 64ths of a pixel.
constexpr double SUBPIXELS = 64;

std::string installedFile(const std::string& family, const std::string& style) {
    const std::string name = family + ":style=" + style;
    const std::shared_ptr<FcPattern> wanted(FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str())),
                                            FcPatternDestroy);
    const std::shared_ptr<FcObjectSet> fields(FcObjectSetBuild(FC_FILE, FC_WEIGHT, FC_WIDTH, nullptr),
                                              FcObjectSetDestroy);
    const std::shared_ptr<FcFontSet> listed(FcFontList(nullptr, wanted.get(), fields.get()), FcFontSetDestroy);
    if (listed->nfont == 0) {
        throw std::runtime_error(fmt::format("the font \"{} {}\" is not installed", family, style));
    }
    // Other weights and widths answer to the same names too; the closest match is the one that is meant.
    FcDefaultSubstitute(wanted.get());
    FcResult result{};
    const std::shared_ptr<FcPattern> match(FcFontMatch(nullptr, wanted.get(), &result), FcPatternDestroy);
    FcChar8* file = nullptr;
    FcPatternGetString(match.get(), FC_FILE, 0, &file);
    return reinterpret_cast<const char*>(file);
}

Bitmap inWhite(const FT_Bitmap& coverage) {
    Bitmap image(int(coverage.width), int(coverage.rows));
    for (unsigned y = 0; y < coverage.rows; ++y) {
        for (unsigned x = 0; x < coverage.width; ++x) {
            image.pixels()[y * coverage.width + x] = coverage.buffer[y * coverage.pitch + x] * 0x01010101U;
        }
    }
    cairo_surface_mark_dirty(image.surface());
    return image;
}

}  // namespace

Typeface::Typeface(const std::string& family, const std::string& style, double em) {
    const std::string file = installedFile(family, style);
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    _library.reset(library, FT_Done_FreeType);
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), 0, &face) != 0) {
        fail(file, "is not a font");
    }
    _face.reset(face, FT_Done_Face);
    FT_Set_Char_Size(face, 0, std::lround(em * SUBPIXELS), 0, 0);
    _shaper.reset(hb_ft_font_create(face, nullptr), hb_font_destroy);
}

std::optional<Typeface::Glyph> Typeface::glyph(char32_t code) const {
    const FT_UInt index = FT_Get_Char_Index(_face.get(), code);
    if (index == 0 || FT_Load_Glyph(_face.get(), index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) {
        return std::nullopt;
    }
    const FT_GlyphSlot slot = _face->glyph;
    return Glyph{code, inWhite(slot->bitmap), slot->bitmap_left, slot->bitmap_top,
                 int(std::lround(double(slot->advance.x) / SUBPIXELS))};
}

int Typeface::kerning(char32_t first, char32_t second) const {
    const hb_codepoint_t pair[] = {first, second};
    const std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)> text(hb_buffer_create(), hb_buffer_destroy);
    hb_buffer_add_codepoints(text.get(), pair, 2, 0, 2);
    hb_buffer_set_direction(text.get(), HB_DIRECTION_LTR);
    hb_buffer_set_script(text.get(), HB_SCRIPT_LATIN);
    hb_shape(_shaper.get(), text.get(), nullptr, 0);
    if (hb_buffer_get_length(text.get()) != 2) {
        return 0;  // A ligature.
    }
    const hb_codepoint_t glyph = hb_buffer_get_glyph_infos(text.get(), nullptr)->codepoint;
    const hb_position_t kerned = hb_buffer_get_glyph_positions(text.get(), nullptr)->x_advance;
    return int(std::lround((kerned - hb_font_get_glyph_h_advance(_shaper.get(), glyph)) / SUBPIXELS));
}

}  // namespace bake
