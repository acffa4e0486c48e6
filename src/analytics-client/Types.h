#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace platform {
class DisplayObject;
}

namespace vantra {

using Dictionary = std::map<std::string, std::string, std::less<>>;
using Labels = Dictionary;
/// Keyed by `VantraConfigKeys`.
using Config = Dictionary;

using OptionalText = std::optional<std::string>;

/// A position, a length, or a time counted from the Unix epoch. Players report fractions.
using Milliseconds = std::chrono::duration<double, std::milli>;

/// The display object whose stage is measured. It may be null, and otherwise outlives the client.
using Context = const platform::DisplayObject*;

/// A call that the state of the client does not allow. A bad argument is a `std::invalid_argument`.
class IllegalOperationError : public std::logic_error {
public:
    explicit IllegalOperationError(const std::string& message = {}) : std::logic_error(message) {}
};

}  // namespace vantra
