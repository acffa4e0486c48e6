#include "support/TempFolder.h"

#include <cstdlib>
#include <fstream>

namespace test {

TempFolder::TempFolder(const std::filesystem::path& parent) {
    std::string pattern = parent / "quagmarsh-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), pattern);
    }
    _path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

void putFile(const std::filesystem::path& file, std::string_view contents) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << contents;
}

}  // namespace test
