#pragma once

#include <string_view>

#include "analytics-client/Types.h"

namespace vantra {

struct TKCOptions {
    bool alwaysUseHttps = false;
    /// `TKCHelper::DOMESTIC` or `TKCHelper::INTERNATIONAL`; anything else leaves the choice to the page's host.
    std::string forceQRBHost;
};

struct AnalyticsLocation {
    std::string protocol;
    std::string hostname;
    std::string pathname;
    std::string search;
    std::string href;
    OptionalText tkcId;
};

/// Works out, from the hosting page, the user's id at the broadcaster's sign-in status service and where beacons go.
class TKCHelper {
public:
    static constexpr char DOMESTIC[] = ".co.uk";
    static constexpr char INTERNATIONAL[] = ".com";

    explicit TKCHelper(TKCOptions options = {}) : _options(std::move(options)) {}

    /// As the page has it at this moment.
    static std::string getCookie(std::string_view name);
    static bool isValidId(std::string_view id);
    /// The host with the page's scheme.
    static std::string getTKCUrl(const std::string& host);
    static std::string getMeasurementHostname();

    std::string getS1CookieId();
    std::string getTKCCookieId();
    /// The id to use as the device's alias; empty unless the page is in the domain of the chosen sign-in host.
    std::string getCookieId();
    std::string getTKCHostname() const;

    /// The measurement service when the user's alias is known, else the sign-in status service, which supplies one.
    AnalyticsLocation getAnalyticsLocation(std::string search = {}, const OptionalText& id = {});

private:
    bool isDomestic() const;

    TKCOptions _options;
    std::string _s1CookieId;
    std::string _tkcCookieId;
};

}  // namespace vantra
