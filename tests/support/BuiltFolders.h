#pragma once

#include <filesystem>
#include <string_view>

namespace test {

/// The baked application folder of this build.
std::filesystem::path builtApplicationFolder();

/// The content packs of this build, with the configuration that names them.
std::filesystem::path builtPublishFolder();

/// One of this build's programs.
std::filesystem::path builtProgram(std::string_view name);

}  // namespace test
