#include "support/BuiltFolders.h"

namespace test {

std::filesystem::path builtApplicationFolder() {
    return builtProgram("").parent_path().parent_path() / "share" / "quagmarsh";
}

std::filesystem::path builtPublishFolder() {
    return builtProgram("").parent_path().parent_path() / "publish" / "krtv-quag-marsh";
}

std::filesystem::path builtProgram(std::string_view name) {
    // Test programs and benches lie in folders beside "bin".
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "bin" / name;
}

}  // namespace test
