/*
 * Splits the page's cookie text into names and values, and separately reads a policy text by the
 * position of its characters.
 */
#include "analytics-client/util/Cookies.h"

#include <fmt/format.h>

#include <algorithm>

#include "analytics-client/util/Helper.h"
#include "platform/measure/PageBridge.h"
#include "platform/runtime/Text.h"

namespace vantra {
namespace {

// "a=1; b" gives "1" for a and the empty text for b; of two pieces with the same name the later
// wins.
Dictionary parseCookies(std::string_view text) {
    Dictionary cookies;
    for (const auto& piece : platform::split(text, ';')) {
        const auto equals = piece.find('=');
        cookies[Helper::trim(piece.substr(0, equals))] =
            equals == std::string::npos ? "" : Helper::trim(piece.substr(equals + 1));
    }
    return cookies;
}

}  // namespace

std::string CookieReader::getCookieValue(std::string_view name) {
    // The result is kept even when there was no page, so this reader does not look again.
    if (!_cookies) {
        _cookies = parseCookies(getDocumentCookie());
    }
    return Helper::valueOf(*_cookies, name);
}

std::string CookieReader::getDocumentCookie() {
    const auto* page = platform::PageBridge::current();
    return page ? page->cookies() : "";
}

// Three digits in a row anywhere are enough.
bool CookieHelper::isValidPolicy(std::string_view policy) {
    const auto matches = [](char character, bool digit) { return platform::isDigit(character) == digit; };
    return std::search_n(policy.begin(), policy.end(), 3, true, matches) != policy.end();
}

std::string CookieHelper::getCSCookiePolicy(std::string_view policy) {
    // The index is capped because substr throws beyond the end; "1" gives "ad1pspf".
    const auto at = [policy](std::size_t index) { return policy.substr(std::min(index, policy.size()), 1); };
    return fmt::format("ad{}ps{}pf{}", at(0), at(1), at(2));
}

// A policy of fewer than three characters counts as no refusal.
bool CookieHelper::hasOptedOut(std::string_view policy) {
    return policy.size() >= 3 && policy[2] == '0';
}

}  // namespace vantra
