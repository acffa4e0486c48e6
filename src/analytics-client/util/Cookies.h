#pragma once

#include <string_view>

#include "analytics-client/Types.h"

namespace vantra {

/// The cookies of the hosting page, as they were when this reader was first asked.
class CookieReader {
public:
    /// The empty text when there is no such cookie, or no page.
    std::string getCookieValue(std::string_view name);

    static std::string getDocumentCookie();

private:
    std::optional<Dictionary> _cookies;
};

/// Interprets the broadcaster's cookie policy: one digit each for advertising, personalisation and performance.
namespace CookieHelper {

bool isValidPolicy(std::string_view policy);
/// The measurement service's form: "111" gives "ad1ps1pf1".
std::string getCSCookiePolicy(std::string_view policy);
/// The user refuses performance cookies.
bool hasOptedOut(std::string_view policy);

}  // namespace CookieHelper

}  // namespace vantra
