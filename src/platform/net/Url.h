#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

/// Writes every byte as %XX, except ASCII letters, digits and "-._~".
std::string percentEncode(std::string_view text);

/// Undoes percentEncode(). A "%" that two hexadecimal digits do not follow stays as it is.
std::string percentDecode(std::string_view text);

/// The "file://" address of a local file.
std::string fileUrl(const std::filesystem::path& file);

/// Undoes fileUrl(); empty for any other kind of address.
std::filesystem::path pathOfFileUrl(std::string_view url);

/// The host of an http or https address, in lower case and without its port; empty for anything else.
std::string hostOf(const std::string& url);

/// Whether an http or https address names this machine itself.
bool isLoopback(const std::string& url);

}  // namespace platform
