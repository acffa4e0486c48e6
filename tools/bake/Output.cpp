/*
 * Collects the paths that a bake claims, and at the end compares them with the list left by the
 * bake before. Old files that were not claimed again are deleted, so `finish` has to come after
 * the last claim.
 */
#include "Output.h"

#include <fstream>

namespace bake {
namespace {

/// A path as a dependency file spells it.
std::string escaped(const fs::path& path) {
    std::string text;
    for (const char letter : path.string()) {
        text += letter == ' ' || letter == '#' ? std::string{'\\', letter} : std::string{letter};
    }
    return text;
}

}  // namespace

Output::Output(const fs::path& root, fs::path manifest) : _root(fs::absolute(root)), _manifest(std::move(manifest)) {}

fs::path Output::claim(const fs::path& relative) {
    const fs::path path = (_root / relative).lexically_normal();
    // Files may be claimed from several threads at once, as the scales of a font are.
    const std::scoped_lock lock(_mutex);
    fs::create_directories(path.parent_path());
    _files.insert(path);
    return path;
}

void Output::write(const fs::path& relative, std::string_view bytes) {
    writeFile(claim(relative), bytes);
}

void Output::finish() const {
    if (_manifest.empty()) {
        return;
    }
    // The old list is read before it is overwritten below. On a first bake there is none, and
    // nothing is removed.
    std::ifstream previous(_manifest);
    for (std::string file; std::getline(previous, file);) {
        if (!_files.contains(file)) {
            fs::remove(file);
        }
    }
    std::string rule = escaped(_manifest) + ':';
    for (const auto& source : _sources) {
        rule += ' ' + escaped(source);
    }
    writeFile(fs::path(_manifest).concat(".d"), rule + '\n');

    std::string list;
    for (const auto& file : _files) {
        list += file.string() + '\n';
    }
    writeFile(_manifest, list);
}

}  // namespace bake
