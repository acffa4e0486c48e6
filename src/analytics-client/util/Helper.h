#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "analytics-client/Types.h"

/// The library's small text utilities.
namespace vantra::Helper {

inline constexpr std::string_view WHITE_SPACE = " \t\n\r\f";

std::string trim(std::string_view text);
bool isBlank(std::string_view text);
bool endsWith(std::string_view input, std::string_view suffix);
bool contains(std::string_view text, std::string_view part);

/// An ASCII letter or digit, or one of `others`.
bool isAlphanumericOr(char character, std::string_view others);

/// Puts one `separator` in place of every run of characters that are neither ASCII letters or digits nor in `kept`.
std::string replaceRuns(std::string_view text, std::string_view kept, char separator);

/// Rounds to the nearest whole number, halves towards positive infinity.
double roundHalfUp(double value);

OptionalText find(const Dictionary& dictionary, std::string_view key);
/// The empty text where `find` gives none.
std::string valueOf(const Dictionary& dictionary, std::string_view key);
/// The value is exactly "true".
bool isTrue(const Dictionary& dictionary, std::string_view key);
/// The value is exactly "true" or "false".
bool isFlag(const Dictionary& dictionary, std::string_view key);

/// Enters every entry of `over`, replacing those with the same key.
void overlay(Dictionary& base, const Dictionary& over);

/// A value between apostrophes, as messages show it; none reads 'null'.
std::string quote(const OptionalText& value);

/// A JSON string, escaped as JSON requires.
std::string stringToJSON(std::string_view text);
/// One line, keys in ascending order, null members left out. Anything but an object gives "{}".
std::string dictionaryToJSON(const nlohmann::json& dictionary);
/// One line that holds only the objects, arrays and texts among the elements. Anything but an array gives "[]".
std::string arrayToJSON(const nlohmann::json& array);

/// The `name=value` pieces of a cookie text; a piece without "=", or that begins with it, is skipped.
Dictionary cleanCookieVarirables(std::string_view cookies);

}  // namespace vantra::Helper
