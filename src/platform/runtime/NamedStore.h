#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace platform {

/// A small set of values that outlives the run: "stores/<name>.json" in the documents folder. It holds nothing in
/// memory, so make one wherever it is needed. A damaged store reads as empty, and is moved aside before it is written.
/// The first one of a name in a run removes what a kill left of a write of it.
class NamedStore {
public:
    explicit NamedStore(std::string_view name);

    /// Where the stores lie.
    static std::filesystem::path folder();

    /// Where the store of that name lies.
    static std::filesystem::path file(std::string_view name);

    /// True when its file can be read, or is seen to be absent. False when the store stands out of reach: its file
    /// cannot be read or looked for, or the stores' folder is a link that leads nowhere. It then reads as empty,
    /// although it may hold values.
    bool isReadable() const;

    /// Null when absent.
    nlohmann::json get(const std::string& key) const;

    /// Written through at once, off the loop.
    void set(const std::string& key, const nlohmann::json& value) const;

private:
    std::filesystem::path _file;
};

}  // namespace platform
