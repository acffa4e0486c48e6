#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "Support.h"

namespace bake {

/// The installed clip-art sets, each read when it is first asked for.
class ClipArt {
public:
    struct Icon {
        std::string body;  ///< SVG elements that fill (0, 0, width, height).
        double width = 0;
        double height = 0;
    };

    /// `folder` holds `<set>/icons.json` for each set.
    explicit ClipArt(fs::path folder) : _folder(std::move(folder)) {}

    /// `name` is "set:icon".
    std::optional<Icon> find(const std::string& name);

private:
    fs::path _folder;
    std::map<std::string, std::shared_ptr<const nlohmann::json>> _sets;
};

}  // namespace bake
