#include "platform/net/Url.h"

#include <curl/curl.h>

#include <memory>

#include "platform/runtime/Text.h"

namespace platform {
namespace {

/// Takes over a text that libcurl has allocated.
std::string adopt(char* text, int length = -1) {
    const std::unique_ptr<char, decltype(&curl_free)> owned(text, curl_free);
    if (!owned) {
        return {};
    }
    return length < 0 ? std::string(text) : std::string(text, static_cast<std::size_t>(length));
}

std::string partOf(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    curl_url_get(url, part, &text, 0);
    return adopt(text);
}

}  // namespace

std::string percentEncode(std::string_view text) {
    // To libcurl a length of 0 means "measure it yourself".
    return text.empty() ? "" : adopt(curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())));
}

std::string percentDecode(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    int length = 0;
    char* decoded = curl_easy_unescape(nullptr, text.data(), static_cast<int>(text.size()), &length);
    return adopt(decoded, length);
}

std::string fileUrl(const std::filesystem::path& file) {
    std::string url = "file://";
    for (const auto& name : std::filesystem::absolute(file).relative_path()) {
        url += '/' + percentEncode(name.string());
    }
    return url;
}

std::filesystem::path pathOfFileUrl(std::string_view url) {
    constexpr std::string_view SCHEME = "file://";
    return url.starts_with(SCHEME) ? percentDecode(url.substr(SCHEME.size())) : "";
}

std::string hostOf(const std::string& url) {
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
    curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0);
    const std::string scheme = partOf(parsed.get(), CURLUPART_SCHEME);
    if (scheme != "http" && scheme != "https") {
        return {};
    }
    return lowerCase(partOf(parsed.get(), CURLUPART_HOST));
}

bool isLoopback(const std::string& url) {
    const std::string host = hostOf(url);
    const bool numeric = host.find_first_not_of("0123456789.") == std::string::npos;
    return host == "localhost" || host == "[::1]" || (numeric && host.starts_with("127."));
}

}  // namespace platform
