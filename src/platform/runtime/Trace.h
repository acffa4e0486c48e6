#pragma once

#include <fmt/core.h>

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>

#include "platform/runtime/Object.h"

namespace platform {

/// A value as the trace log shows it: "[object ClassName]" for an object, "null" for none.
template <class T>
std::string textForm(const T& value) {
    if constexpr (std::is_same_v<T, std::filesystem::path>) {
        return value.string();
    } else if constexpr (std::is_convertible_v<T, std::string_view>) {
        return std::string(value);
    } else if constexpr (requires { value.toString(); }) {
        return value.toString();
    } else if constexpr (requires { *value; }) {
        return value ? textForm(*value) : "null";
    } else {
        return fmt::format("{}", value);
    }
}

/// Writes the words to the trace log as one line, joined by single blanks.
void traceWords(std::initializer_list<std::string> words);

template <class... Values>
void trace(const Values&... values) {
    traceWords({textForm(values)...});
}

}  // namespace platform
