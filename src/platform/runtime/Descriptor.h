#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace platform {

/// An open file or folder. If it could not be opened, every operation fails with the reason why.
class Descriptor {
public:
    /// `flags` are those of `open`.
    Descriptor(const std::filesystem::path& path, int flags);
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor();

    /// Negative when it is not open.
    int number() const { return _number; }
    /// Why it could not be opened; none when it was.
    std::error_code openError() const { return _openError; }

    /// Goes on after a short write, so a success means that every byte was taken.
    [[nodiscard]] std::error_code write(std::string_view bytes) const;

    /// Writes over the bytes from `offset` on, wherever the next `write` would go.
    [[nodiscard]] std::error_code writeAt(std::uint64_t offset, std::string_view bytes) const;

    /// Returns once the contents are safe from a power failure.
    [[nodiscard]] std::error_code sync() const;

    [[nodiscard]] std::error_code close();

private:
    std::error_code outcome(bool succeeded) const;

    int _number;
    std::error_code _openError;
};

}  // namespace platform
