#pragma once

#include <optional>

#include "Bitmap.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;

namespace bake {

/// An installed outline font at one size. All measures are in pixels.
class Typeface {
public:
    struct Glyph {
        char32_t code = 0;
        Bitmap image;  ///< White.
        int left = 0;  ///< From the pen to the image.
        int top = 0;   ///< From the baseline up to the image's top.
        int advance = 0;
    };

    /// Throws when the font is not installed: no other is taken in its place.
    Typeface(const std::string& family, const std::string& style, double em);

    std::optional<Glyph> glyph(char32_t code) const;

    /// What to add to the advance of `first` when `second` follows it.
    int kerning(char32_t first, char32_t second) const;

private:
    std::shared_ptr<FT_LibraryRec_> _library;
    std::shared_ptr<FT_FaceRec_> _face;
    std::shared_ptr<hb_font_t> _shaper;
};

}  // namespace bake
