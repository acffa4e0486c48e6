/*
 * Looks up what belongs to a reporting profile: its id, its account settings and its hosts. Ids
 * and accounts come from one table indexed by the profile's number, so the rows must keep the
 * enumeration's order. The account is only a prefix for setting names; the values are read from
 * the platform settings at each call.
 */
#include "analytics-client/enumerations/ReportingProfile.h"

#include "analytics-client/Hosts.h"
#include "analytics-client/util/TKCHelper.h"
#include "platform/runtime/Text.h"

namespace vantra {
namespace {

struct Record {
    const char* id;
    /// Leads the names of the two settings that hold the account.
    const char* account;
};

/// In the order of the enumeration.
constexpr std::array<Record, REPORTING_PROFILE_VALUES.size()> RECORDS{{
    {"halvery", "halvery"},
    {"ostrum", "ostrum"},
    {"pellorn", "pellorn"},
    {"virandel", "virandel"},
    {"tamsick_free", "tamsickFree"},
    {"tamsick_paid", "tamsickPaid"},
    {"ostrum_acceptance", "acceptance"},
    {"pellorn_acceptance", "acceptance"},
    {"virandel_acceptance", "acceptance"},
}};

const Record& recordOf(ReportingProfile profile) {
    // A number beyond the table throws `std::out_of_range`.
    return RECORDS.at(static_cast<std::size_t>(profile));
}

// `TAMSICK_FREE` with "CustomerId" reads "tamsickFreeCustomerId". The three acceptance profiles
// all read "acceptanceCustomerId", so they share one account.
std::string accountSetting(ReportingProfile profile, const std::string& what) {
    return platform::settings().get(recordOf(profile).account + what);
}

}  // namespace

std::optional<ReportingProfile> findReportingProfile(std::string_view id) {
    // Only the searched text is lowered, so the ids in the table must stay in lower case to be
    // found.
    const auto wanted = platform::lowerCase(id);
    for (const auto profile : REPORTING_PROFILE_VALUES) {
        if (recordOf(profile).id == wanted) {
            return profile;
        }
    }
    return std::nullopt;
}

std::string toString(ReportingProfile profile) {
    return recordOf(profile).id;
}

std::string getCustomerId(ReportingProfile profile) {
    return accountSetting(profile, "CustomerId");
}

std::string getPublisherSecret(ReportingProfile profile) {
    return accountSetting(profile, "PublisherSecret");
}

std::string getComscoreHost(ReportingProfile profile) {
    return profile == ReportingProfile::HALVERY ? Hosts::statistics() : Hosts::measurement();
}

std::string getTkcHost(ReportingProfile profile) {
    return profile == ReportingProfile::HALVERY ? TKCHelper::DOMESTIC : TKCHelper::INTERNATIONAL;
}

}  // namespace vantra
