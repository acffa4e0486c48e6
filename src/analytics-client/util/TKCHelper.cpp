/*
 * Finds the user's id in the page's cookies and builds the address for a beacon from it.
 * isDomestic() settles both which domain the page must belong to and which sign-in host is used.
 * getAnalyticsLocation() puts a valid id into the query as an alias, and the presence of an alias
 * there then picks host and path.
 */
#include "analytics-client/util/TKCHelper.h"

#include "analytics-client/Hosts.h"
#include "analytics-client/util/Cookies.h"
#include "analytics-client/util/Helper.h"
#include "platform/measure/PageBridge.h"
#include "platform/net/Url.h"

namespace vantra {
namespace {

using platform::PageBridge;

constexpr char ALIAS_PARAMETER[] = "ns_alias=";

std::string pageHostOr(const std::string& fallback) {
    const auto* page = PageBridge::current();
    return page ? page->hostname() : fallback;
}

// Only a found id is remembered; while the cookie is missing, each call reads the page again.
const std::string& remembered(std::string& value, std::string_view cookieName) {
    if (value.empty()) {
        value = TKCHelper::getCookie(cookieName);
    }
    return value;
}

// With id "42", "?a=1" becomes "?ns_alias=42&a=1" and an empty search becomes "?ns_alias=42".
std::string withAlias(std::string search, std::string_view id) {
    const auto alias = ALIAS_PARAMETER + platform::percentEncode(id);
    if (search.empty()) {
        return "?" + alias;
    }
    const auto mark = search.find('?');
    return search.insert(mark == std::string::npos ? 0 : mark + 1, alias + "&");
}

}  // namespace

// A new reader each time, because a reader keeps the cookies it first saw.
std::string TKCHelper::getCookie(std::string_view name) {
    return CookieReader().getCookieValue(name);
}

bool TKCHelper::isValidId(std::string_view id) {
    return !id.empty() && id.find_first_of("()?!<> \t\n\v\f\r") == std::string_view::npos;
}

std::string TKCHelper::getTKCUrl(const std::string& host) {
    return PageBridge::protocolOrHttp() + "//" + host;
}

std::string TKCHelper::getMeasurementHostname() {
    return PageBridge::protocolOrHttp() == "https:" ? Hosts::secureCollection() : Hosts::collection();
}

std::string TKCHelper::getS1CookieId() {
    return remembered(_s1CookieId, "s1");
}

std::string TKCHelper::getTKCCookieId() {
    return remembered(_tkcCookieId, "ckpf_tkcid");
}

std::string TKCHelper::getCookieId() {
    const bool domestic = isDomestic();
    const auto domain = domestic ? Hosts::domesticDomain() : Hosts::internationalDomain();
    if (!Helper::contains(pageHostOr(Hosts::internationalDomain()), domain)) {
        return {};
    }
    const auto id = getTKCCookieId();
    // The s1 cookie stands in only on the domestic side.
    return id.empty() && domestic ? getS1CookieId() : id;
}

bool TKCHelper::isDomestic() const {
    const auto& forced = _options.forceQRBHost;
    // A forced host decides without a look at the page.
    return forced != INTERNATIONAL && (forced == DOMESTIC || Helper::contains(pageHostOr(""), Hosts::domesticDomain()));
}

std::string TKCHelper::getTKCHostname() const {
    return isDomestic() ? Hosts::domesticSignIn() : Hosts::internationalSignIn();
}

AnalyticsLocation TKCHelper::getAnalyticsLocation(std::string search, const OptionalText& id) {
    AnalyticsLocation location;
    // A given id that is invalid does not fall back to the cookie; the location then has no tkcId.
    if (const auto alias = id ? *id : getCookieId(); isValidId(alias)) {
        search = withAlias(std::move(search), alias);
        location.tkcId = alias;
    }
    // Tests the text, not tkcId, so an alias that the caller's search already carried counts too.
    const bool hasAlias = Helper::contains(search, ALIAS_PARAMETER);
    location.protocol = _options.alwaysUseHttps && PageBridge::current() ? "https:" : PageBridge::protocolOrHttp();
    location.hostname = hasAlias ? getMeasurementHostname() : getTKCHostname();
    location.pathname = hasAlias ? "/p" : "/";
    location.href = location.protocol + "//" + location.hostname + location.pathname + search;
    // Moved only after href has been built from it.
    location.search = std::move(search);
    return location;
}

}  // namespace vantra
