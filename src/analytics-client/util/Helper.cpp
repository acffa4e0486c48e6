/*
 * Stateless helpers for text, dictionaries and JSON. The two JSON writers call each other through
 * nestedToJSON(), so objects and arrays may nest to any depth that the stack allows. A value for
 * which the helpers return none is left out by the writer that asked, which is how unwanted kinds
 * disappear without a gap or a stray comma.
 */
#include "analytics-client/util/Helper.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"

namespace vantra::Helper {
namespace {

/// The JSON text of the kinds of value that both objects and arrays keep.
OptionalText nestedToJSON(const nlohmann::json& value) {
    if (value.is_object()) {
        return dictionaryToJSON(value);
    }
    if (value.is_array()) {
        return arrayToJSON(value);
    }
    if (value.is_string()) {
        return stringToJSON(value.get_ref<const std::string&>());
    }
    return std::nullopt;
}

// Numbers and booleans are accepted here and not in nestedToJSON(), so they survive as members of
// an object but not as elements of an array. An infinite or NaN number passes the first test by
// and is written by dump() as null.
OptionalText memberToJSON(const nlohmann::json& value) {
    if (value.is_number_float() && std::isfinite(value.get<double>())) {
        return fmt::to_string(value.get<double>());  // "3", where the JSON library writes "3.0"
    }
    return value.is_number() || value.is_boolean() ? value.dump() : nestedToJSON(value);
}

}  // namespace

std::string trim(std::string_view text) {
    return std::string(platform::trimmed(text, WHITE_SPACE));
}

bool isBlank(std::string_view text) {
    return text.find_first_not_of(WHITE_SPACE) == std::string_view::npos;
}

bool endsWith(std::string_view input, std::string_view suffix) {
    return input.ends_with(suffix);
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool isAlphanumericOr(char character, std::string_view others) {
    return platform::isLetter(character) || platform::isDigit(character) ||
           others.find(character) != std::string_view::npos;
}

// Testing the end of the result, not the previous input character, is what folds a run into one
// separator. With '_' and nothing kept, "a, b!" becomes "a_b_"; a separator at either end stays,
// and callers that don't want it must strip it.
std::string replaceRuns(std::string_view text, std::string_view kept, char separator) {
    std::string result;
    for (const char character : text) {
        if (isAlphanumericOr(character, kept)) {
            result += character;
        } else if (!result.ends_with(separator)) {
            result += separator;
        }
    }
    return result;
}

// -2.5 gives -2, where std::round would give -3.
double roundHalfUp(double value) {
    return std::floor(value + 0.5);
}

// An entry with an empty value is still found here, a difference that valueOf() hides.
OptionalText find(const Dictionary& dictionary, std::string_view key) {
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? std::nullopt : OptionalText(found->second);
}

std::string valueOf(const Dictionary& dictionary, std::string_view key) {
    return find(dictionary, key).value_or("");
}

// A missing key compares unequal to the text, so it needs no test of its own.
bool isTrue(const Dictionary& dictionary, std::string_view key) {
    return find(dictionary, key) == "true";
}

bool isFlag(const Dictionary& dictionary, std::string_view key) {
    return isTrue(dictionary, key) || find(dictionary, key) == "false";
}

void overlay(Dictionary& base, const Dictionary& over) {
    for (const auto& [key, value] : over) {
        base[key] = value;
    }
}

// A missing value and the text "null" look the same in the result.
std::string quote(const OptionalText& value) {
    return "'" + value.value_or("null") + "'";
}

std::string stringToJSON(std::string_view text) {
    return platform::jsonText(text);
}

// {"b":null,"a":3.0} becomes {"a":3}: the null has no text and its key goes with it.
std::string dictionaryToJSON(const nlohmann::json& dictionary) {
    if (!dictionary.is_object()) {
        return "{}";
    }
    std::vector<std::string> members;
    for (const auto& member : dictionary.items()) {
        if (const auto text = memberToJSON(member.value())) {
            members.push_back(stringToJSON(member.key()) + ":" + *text);
        }
    }
    // Doubled braces are literal ones to fmt; the inner pair is the placeholder.
    return fmt::format("{{{}}}", fmt::join(members, ","));
}

// [1,"x",null,{}] becomes ["x",{}], so positions in the result may differ from those in the
// source.
std::string arrayToJSON(const nlohmann::json& array) {
    if (!array.is_array()) {
        return "[]";
    }
    std::vector<std::string> elements;
    for (const auto& element : array) {
        if (const auto text = nestedToJSON(element)) {
            elements.push_back(*text);
        }
    }
    return fmt::format("[{}]", fmt::join(elements, ","));
}

// "a = 1; b; =2" gives the single entry a with value "1". Of repeated names the last one wins.
Dictionary cleanCookieVarirables(std::string_view cookies) {
    Dictionary result;
    for (const auto& piece : platform::split(cookies, ';')) {
        const auto equals = piece.find('=');
        if (equals != std::string::npos && equals > 0) {
            result[trim(piece.substr(0, equals))] = trim(piece.substr(equals + 1));
        }
    }
    return result;
}

}  // namespace vantra::Helper
