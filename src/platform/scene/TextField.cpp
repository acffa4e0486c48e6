/*
 * Breaks a text into lines, shrinks it or drops lines where the format says so, and places each
 * glyph in the field. The work is done on demand: a change only drops the kept layout through
 * `reflow` or `resized`, and the next call that asks for bounds, overflow, a growing box or the
 * glyphs to paint makes it anew in `layout`. Wrapping measures at the font's own size, while the
 * finished layout is in the field's units, so `layOut` converts between the two by `scale`.
 */
#include "platform/scene/TextField.h"

#include "platform/runtime/Text.h"
#include "platform/scene/AssetStore.h"

namespace platform {
namespace {

constexpr double SMALLEST_SIZE = 8;
// Slack for sums of doubles, so that a line or a block that fits exactly is not turned away by an
// error in the last digits.
constexpr double ROUNDING = 1e-6;

/// A text broken into lines; its measures are at the font's own size.
struct Lines {
    struct Line {
        // A view into the string given to `wrap`, which must outlive these lines; `layOut` keeps
        // it as a local of its own.
        std::u32string_view text;
        double width;
    };

    std::vector<Line> lines;
    bool brokeAWord = false;
};

/// Line ends as one character, and the blanks that a font has no glyph for as plain ones.
std::u32string normalised(std::string_view text) {
    // The pair goes first: handled character by character, "\r\n" would end up as two line ends
    // and show an empty line.
    std::u32string characters = decodeUtf8(replaceAll(text, "\r\n", "\n"));
    std::ranges::replace(characters, U'\r', U'\n');
    std::ranges::replace(characters, U'\t', U' ');
    return characters;
}

double widthOf(const BitmapFont& font, std::u32string_view text) {
    double width = 0;
    char32_t previous = 0;
    for (const char32_t character : text) {
        width += font.kerning(std::exchange(previous, character), character) + font.glyph(character).advance;
    }
    return width;
}

/// How many characters at the start of `text` fit in `room`; one at least.
std::size_t countFitting(const BitmapFont& font, std::u32string_view text, double room) {
    double width = 0;
    for (std::size_t count = 0; count < text.size(); ++count) {
        width += font.kerning(count > 0 ? text[count - 1] : 0, text[count]) + font.glyph(text[count]).advance;
        // The first character is let through however narrow the room is, so that `wrapParagraph`
        // moves on with each pass and comes to an end.
        if (width > room + ROUNDING && count > 0) {
            return count;
        }
    }
    return text.size();
}

void wrapParagraph(const BitmapFont& font, std::u32string_view text, double room, Lines& result) {
    do {
        std::size_t end = countFitting(font, text, room);
        if (end < text.size()) {
            // The search includes the character at `end`, so a word that just fits stays whole. If
            // "ab c" fits of "ab cd", `end` is 4, the blank is at 2, the line is "ab" and "cd" is
            // left. A blank at 0 does not count, as it would leave the line empty; the word is
            // then cut at `end`.
            const std::size_t blank = text.find_last_of(U' ', end);
            const bool canBreak = blank != std::u32string_view::npos && blank > 0;
            result.brokeAWord = result.brokeAWord || !canBreak;
            end = canBreak ? blank : end;
        }
        std::u32string_view line = text.substr(0, end);
        // Blanks at the end would push an aligned line aside. For a line of blanks alone, `npos +
        // 1` wraps to 0 and the line is empty.
        line = line.substr(0, line.find_last_not_of(U' ') + 1);
        result.lines.push_back({line, widthOf(font, line)});
        // The blanks at the break belong to neither line. When nothing else follows, `npos` is cut
        // down to the size and the loop ends. An empty paragraph still gives one line, since the
        // test comes last.
        text.remove_prefix(std::min(text.find_first_not_of(U' ', end), text.size()));
    } while (!text.empty());
}

Lines wrap(const BitmapFont& font, std::u32string_view text, double room) {
    Lines result;
    // With `<=`, a text that ends in a line end gets an empty last line: "a\n" gives two lines.
    // The result thus has at least one line, which `layOut` relies on.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(U'\n', start), text.size());
        wrapParagraph(font, text.substr(start, end - start), room, result);
        start = end + 1;
    }
    return result;
}

}  // namespace

TextField::TextField(double width, double height, std::string_view text, const TextFormat& format)
    : Box(width, height), _text(text), _format(format), _font(BitmapFont::find(format.font)) {
    // The name is only a view of the caller's characters and may not outlive them; the font has
    // been looked up by now.
    _format.font = {};
    setColor(format.color);
    if (!_font) {
        reportMissing(format.font);
    }
}

void TextField::setText(std::string_view text) {
    if (_text != text) {
        _text = text;
        reflow();
    }
}

void TextField::setFontSize(double size) {
    _format.size = size;
    reflow();
}

void TextField::setFit(TextFit fit) {
    _format.fit = fit;
    reflow();
}

void TextField::reflow() {
    _layout.reset();
    invalidate();
}

Rect TextField::box() const {
    Rect area = Box::box();
    if (_format.fit == TextFit::grow) {
        area.height = layout().bounds.height;
    }
    return area;
}

// Without a font, a text or a positive size the layout is an empty one, kept like any other, so
// `layOut` may count on all three.
const TextField::Layout& TextField::layout() const {
    if (!_layout) {
        _layout = _font && !_text.empty() && _format.size > 0 ? layOut() : Layout();
    }
    return *_layout;
}

TextField::Layout TextField::layOut() const {
    const std::u32string text = normalised(_text);
    // This must not be `box()`, which for a growing field asks for the layout and would come back
    // here without end.
    const Rect area = Box::box();
    // At least 1, so that a strongly negative line spacing cannot put lines on top of each other
    // or run them upwards.
    const double lineStep = std::max(_font->lineHeight() + _format.lineSpacing, 1.0);
    double scale = 0;
    const auto heightOf = [&](std::size_t count) {
        // The spacing lies between lines only. Three lines of height 40 with spacing 4 at scale
        // 0.5 take (2 * 44 + 40) * 0.5 = 64. `count` must not be 0, or the subtraction wraps
        // around.
        return (static_cast<double>(count - 1) * lineStep + _font->lineHeight()) * scale;
    };
    const auto fits = [&](std::size_t count) {
        return _format.fit == TextFit::grow || heightOf(count) <= area.height + ROUNDING;
    };

    Lines wrapped;
    // Shrinking works on a copy, so `fontSize` keeps the size asked for and a shorter text later
    // starts from it again.
    double size = _format.size;
    while (true) {
        scale = size / _font->size();
        // The room is turned into the font's measure: 200 units at size 25 in a font of size 50
        // are 400.
        wrapped = wrap(*_font, text, area.width / scale);
        if (_format.fit != TextFit::shrink || size <= SMALLEST_SIZE ||
            (fits(wrapped.lines.size()) && !wrapped.brokeAWord)) {
            break;
        }
        // Large sizes drop by about 3 percent, small ones by 1: 50 becomes 48, 20 becomes 19. Each
        // step takes off at least 1, so the loop reaches its lower limit.
        size = std::min(size - 1, std::floor(size * 0.97));
    }

    Layout result;
    // A first line is always shown: a line's height has slack above and below its letters.
    while (wrapped.lines.size() > 1 && !fits(wrapped.lines.size())) {
        wrapped.lines.pop_back();
        result.overflows = true;
    }
    // The one line that is left may itself be too high. The font's size is compared, not the line
    // height, because of that same slack.
    result.overflows = result.overflows || (_format.fit != TextFit::grow && _font->size() * scale > area.height + 1);

    const double height = heightOf(wrapped.lines.size());
    const double top = _format.fit == TextFit::grow ? 0 : (area.height - height) * fractionOf(_format.vAlign);
    const double widest = std::ranges::max(wrapped.lines, {}, &Lines::Line::width).width * scale;
    result.bounds = {(area.width - widest) * fractionOf(_format.hAlign), top, widest, height};

    Point pen{0, top};
    for (const auto& line : wrapped.lines) {
        pen.x = (area.width - line.width * scale) * fractionOf(_format.hAlign);
        char32_t previous = 0;
        for (const char32_t character : line.text) {
            const auto& [picture, offset, advance] = _font->glyph(character);
            // Kerning moves the pen before the glyph is placed, and the advance after it, in the
            // same order as `widthOf` adds them up; otherwise alignment would be off.
            pen.x += _font->kerning(std::exchange(previous, character), character) * scale;
            result.glyphs.push_back(
                {picture,
                 {pen.x + offset.x * scale, pen.y + offset.y * scale, picture.width * scale, picture.height * scale}});
            pen.x += advance * scale;
        }
        pen.y += lineStep * scale;
    }
    return result;
}

// The colour is read here and is not part of the layout, so a new colour needs no new line breaks.
void TextField::paint(const Painter& painter) const {
    for (const PlacedGlyph& glyph : layout().glyphs) {
        painter.draw(_font->texture(), glyph.picture, glyph.target, color(), _font->smoothing());
    }
}

}  // namespace platform
