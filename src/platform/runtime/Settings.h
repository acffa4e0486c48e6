#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace platform {

/// Every address, account number and secret of a run, as texts by key.
class Settings {
public:
    Settings() = default;
    Settings(std::initializer_list<std::pair<const std::string, std::string>> builtIn) : _values(builtIn) {}

    /// Empty for an unknown key.
    std::string get(std::string_view key) const;
    void set(const std::string& key, std::string value) { _values[key] = std::move(value); }

    /// Lays a JSON object over these settings. Throws `std::runtime_error`, naming the file and the key, when the
    /// file cannot be read, is malformed, or holds a key that is unknown or whose value is not a text.
    void overlay(const std::filesystem::path& file);

private:
    std::map<std::string, std::string, std::less<>> _values;
};

}  // namespace platform
