#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vantra {

/// An account at the measurement service, with the endpoint that its beacons go to.
enum class ReportingProfile {
    HALVERY,
    OSTRUM,
    PELLORN,
    VIRANDEL,
    TAMSICK_FREE,
    TAMSICK_PAID,
    OSTRUM_ACCEPTANCE,
    PELLORN_ACCEPTANCE,
    VIRANDEL_ACCEPTANCE
};

inline constexpr std::array REPORTING_PROFILE_VALUES{ReportingProfile::HALVERY,
                                                     ReportingProfile::OSTRUM,
                                                     ReportingProfile::PELLORN,
                                                     ReportingProfile::VIRANDEL,
                                                     ReportingProfile::TAMSICK_FREE,
                                                     ReportingProfile::TAMSICK_PAID,
                                                     ReportingProfile::OSTRUM_ACCEPTANCE,
                                                     ReportingProfile::PELLORN_ACCEPTANCE,
                                                     ReportingProfile::VIRANDEL_ACCEPTANCE};

/// The profile with this id, ignoring case.
std::optional<ReportingProfile> findReportingProfile(std::string_view id);

/// The profile's id.
std::string toString(ReportingProfile profile);
std::string getCustomerId(ReportingProfile profile);
std::string getPublisherSecret(ReportingProfile profile);
std::string getComscoreHost(ReportingProfile profile);
/// The suffix that picks the sign-in status host.
std::string getTkcHost(ReportingProfile profile);

}  // namespace vantra
