#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include "platform/runtime/EventDispatcher.h"

namespace platform {

/// The way to a native extension: functions called by name one way, status events the other. Disposing releases it.
class ExtensionContext : public EventDispatcher {
public:
    /// Data: a `Status`.
    static constexpr std::string_view STATUS = "status";

    struct Status {
        std::optional<std::string> code;
        std::optional<std::string> level;
    };

    using Value = std::variant<std::monostate, std::uint32_t, double, std::string>;
    using Arguments = std::vector<Value>;

    /// Throws std::runtime_error when the device has no such extension.
    static Ref<ExtensionContext> create(std::string_view extensionId);

    /// Throws for an unknown function, and for arguments that are missing or of the wrong type.
    virtual Value call(std::string_view function, const Arguments& arguments) = 0;
};

}  // namespace platform
