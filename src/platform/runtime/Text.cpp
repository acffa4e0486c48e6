/*
 * Helpers for text that work on its bytes and ignore the locale. Bytes beyond ASCII pass through
 * as they are, except in `withCase`, which knows the accented letters of Latin-1, and in
 * `decodeUtf8`, which turns sequences into code points.
 */
#include "platform/runtime/Text.h"

#include <algorithm>
#include <bit>

namespace platform {
namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

/// In UTF-8 the accented letters of Latin-1 are this byte and one more, which holds the case as ASCII does.
constexpr unsigned char LATIN_1_LEAD = 0xC3;
constexpr unsigned CASE_BIT = 0x20;

std::string withCase(std::string_view text, bool lower) {
    std::string result(text);
    unsigned char previous = 0;
    for (char& character : result) {
        const auto byte = static_cast<unsigned char>(character);
        const unsigned capital = byte & ~CASE_BIT;
        // "é" is C3 A9; clearing the case bit gives 0x89, the second byte of "É". 0x97 is the
        // multiplication sign, and the division sign, 0xB7, clears to it as well, so both are left
        // alone. "ß" and "ÿ" clear to 0x9F and fall outside the range.
        const bool isAccented = previous == LATIN_1_LEAD && capital >= 0x80 && capital <= 0x9E && capital != 0x97;
        if (isLetter(character) || isAccented) {
            character = static_cast<char>(lower ? capital | CASE_BIT : capital);
        }
        previous = byte;
    }
    return result;
}

}  // namespace

std::u32string decodeUtf8(std::string_view text) {
    const auto isContinuation = [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80; };
    std::u32string characters;
    while (!text.empty()) {
        const auto lead = static_cast<unsigned char>(text.front());
        // The leading one bits tell the length: none for ASCII, 2 to 4 for the start of a
        // sequence. A single one marks a continuation byte, which cannot start a character.
        const auto length = static_cast<std::size_t>(std::countl_one(lead));
        if (length < 2 || length > 4 || length > text.size() ||
            !std::ranges::all_of(text.substr(1, length - 1), isContinuation)) {
            // Only one byte is given up at a time, so a valid character right after a broken
            // sequence is still read.
            characters += length == 0 ? char32_t{lead} : REPLACEMENT;
            text.remove_prefix(1);
            continue;
        }
        // For C3 A9 the length is 2, the mask 0x1F leaves 3, and 3 << 6 | 0x29 is 0xE9, "é".
        char32_t character = lead & (0x7FU >> length);
        for (const char byte : text.substr(1, length - 1)) {
            character = character << 6U | (static_cast<unsigned char>(byte) & 0x3FU);
        }
        characters += character;
        text.remove_prefix(length);
    }
    return characters;
}

std::string lowerCase(std::string_view text) {
    return withCase(text, true);
}

std::string upperCase(std::string_view text) {
    return withCase(text, false);
}

bool isLetter(char character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
}

bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

std::string_view trimmed(std::string_view text, std::string_view whiteSpace) {
    // In a text of nothing but white space `npos` is capped to its length, which leaves it empty;
    // below, `npos + 1` is then 0.
    text.remove_prefix(std::min(text.find_first_not_of(whiteSpace), text.size()));
    return text.substr(0, text.find_last_not_of(whiteSpace) + 1);
}

std::vector<std::string> split(std::string_view text, char separator) {
    // There is at least one piece: empty text gives one empty piece, and "a,,b" split at commas
    // gives three.
    std::vector<std::string> pieces(1);
    for (const char character : text) {
        if (character == separator) {
            pieces.emplace_back();
        } else {
            pieces.back() += character;
        }
    }
    return pieces;
}

std::string replaceFirst(std::string text, std::string_view from, std::string_view to) {
    if (const auto found = text.find(from); found != std::string::npos) {
        text.replace(found, from.size(), to);
    }
    return text;
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // An empty `from` would be found at the front for ever. What was put in is not searched again,
    // so replacing "a" by "aa" comes to an end.
    for (auto found = text.find(from); !from.empty() && found != std::string_view::npos; found = text.find(from)) {
        result.append(text.substr(0, found)).append(to);
        text.remove_prefix(found + from.size());
    }
    return result.append(text);
}

std::string onOneLine(std::string_view text) {
    // Goes first, or line feeds would turn into blanks with the other control characters.
    std::string line = replaceAll(text, "\n", "\\n");
    std::ranges::replace_if(
        line, [](char byte) { return static_cast<unsigned char>(byte) < ' '; }, ' ');
    return line;
}

std::uint64_t digest(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325;
    // Read as unsigned, so that the result does not depend on whether `char` has a sign.
    for (const unsigned char byte : text) {
        hash = (hash ^ byte) * 0x100000001b3;
    }
    return hash;
}

}  // namespace platform
