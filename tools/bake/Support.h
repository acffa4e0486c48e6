#pragma once

#include <fmt/format.h>

#include <filesystem>
#include <functional>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace bake {

namespace fs = std::filesystem;

/// Every texture is baked once for each of these content scales.
inline constexpr int SCALES[] = {1, 2};

/// Stops the bake with a message that names the source at fault.
template <typename... Args>
[[noreturn]] void fail(const fs::path& source, fmt::format_string<Args...> message, Args&&... args) {
    throw std::runtime_error(source.string() + ": " + fmt::format(message, std::forward<Args>(args)...));
}

std::string readFile(const fs::path& path);

/// Makes the file's folder first.
void writeFile(const fs::path& path, std::string_view bytes);

/// A file for another program to read, which is removed with this object.
class TemporaryFile {
public:
    TemporaryFile(std::string_view extension, std::string_view bytes);
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile();

    const fs::path& path() const { return _path; }

private:
    fs::path _path;
};

/// A syntax error is reported with its line.
pugi::xml_document readXml(const fs::path& path);

std::string xmlText(const pugi::xml_document& document, unsigned format = pugi::format_default);

/// `pattern` with the scale in place of "{scale}".
fs::path folderAtScale(const std::string& pattern, int scale);

/// Runs `job` for each index below `count` on all cores, then throws what the first failed job threw.
void inParallel(size_t count, const std::function<void(size_t)>& job);

}  // namespace bake
