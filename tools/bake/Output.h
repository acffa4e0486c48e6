#pragma once

#include <mutex>
#include <set>

#include "Support.h"

namespace bake {

/// The files that one source is baked into. Its manifest remembers them from one bake to the next, so that a page
/// which the source no longer fills does not stay behind to be loaded.
class Output {
public:
    /// An empty `manifest` keeps no record.
    Output(const fs::path& root, fs::path manifest);

    /// Claims a file under the root for another program to write, and gives its full path.
    fs::path claim(const fs::path& relative);

    void write(const fs::path& relative, std::string_view bytes);

    /// Notes another source that went into the files, for the build to watch.
    void dependOn(const fs::path& source) { _sources.insert(fs::absolute(source).lexically_normal()); }

    void dependOn(const std::set<fs::path>& sources) {
        for (const auto& source : sources) {
            dependOn(source);
        }
    }

    /// Removes what the last bake made and this one did not, and writes the manifest with its dependency file.
    void finish() const;

private:
    fs::path _root;
    fs::path _manifest;
    std::mutex _mutex;
    std::set<fs::path> _files;
    std::set<fs::path> _sources;
};

}  // namespace bake
