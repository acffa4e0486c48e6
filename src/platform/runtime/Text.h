#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// The characters of a UTF-8 text; each malformed byte becomes U+FFFD.
std::u32string decodeUtf8(std::string_view text);

/// These two change the letters of ASCII and Latin-1 in a UTF-8 text, whatever the locale.
std::string lowerCase(std::string_view text);
std::string upperCase(std::string_view text);

/// These two know ASCII only, whatever the locale.
bool isLetter(char character);
bool isDigit(char character);

/// The text without the white space at its two ends.
std::string_view trimmed(std::string_view text, std::string_view whiteSpace = " \t\r\n\f\v");

/// The pieces between the separators, empty ones included.
std::vector<std::string> split(std::string_view text, char separator);

std::string replaceFirst(std::string text, std::string_view from, std::string_view to);
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);

/// FNV-1a, the same on every run. It resists no attack: the token that it hides a secret behind never leaves the
/// device, and a name that it shortens is the app's own.
std::uint64_t digest(std::string_view text);

/// Line breaks written as "\n", and other control characters as blanks.
std::string onOneLine(std::string_view text);

}  // namespace platform
