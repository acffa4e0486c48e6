/*
 * Copies a fixed table of hosts, customer ids and publisher secrets into a settings object, row by
 * row, and hands that object back. The keys are plain text, so the compiler does not notice a
 * misspelt one.
 */
#include "analytics-client/VantraSettings.h"

#include <utility>

namespace vantra {
namespace {

// Constant-initialised, so the rows are already in place for code that asks for settings while
// other globals are still being constructed.
constexpr std::pair<const char*, const char*> BUILT_IN[] = {
    {"measurementHost", "measure.invalid"},
    {"collectionHost", "collect.measure.invalid"},
    {"secureCollectionHost", "secure.measure.invalid"},
    {"audienceHost", "panel.audience.invalid"},

    {"domesticDomain", "qrb-home.invalid"},
    {"internationalDomain", "qrb-world.invalid"},
    {"statisticsHost", "stats.qrb-home.invalid"},
    {"scheduleHost", "pvs.qrb-home.invalid"},
    {"testCollectionUrl", "https://test-stats.qrb-home.invalid"},
    {"signInHostStem", "tkc.qrb-"},
    {"domesticSignInHost", "tkc.qrb-home.invalid"},
    {"internationalSignInHost", "tkc.qrb-world.invalid"},

    // Placeholders of the right form, which open no real account.
    {"halveryCustomerId", "10000001"},
    {"halveryPublisherSecret", "5ec2e700000000000000000000000001"},
    {"ostrumCustomerId", "10000002"},
    {"ostrumPublisherSecret", "5ec2e700000000000000000000000002"},
    {"pellornCustomerId", "10000003"},
    {"pellornPublisherSecret", "5ec2e700000000000000000000000003"},
    {"virandelCustomerId", "10000004"},
    {"virandelPublisherSecret", "5ec2e700000000000000000000000004"},
    {"tamsickFreeCustomerId", "10000005"},
    {"tamsickFreePublisherSecret", "5ec2e700000000000000000000000005"},
    {"tamsickPaidCustomerId", "10000006"},
    {"tamsickPaidPublisherSecret", "5ec2e700000000000000000000000006"},
    {"acceptanceCustomerId", "10000007"},
    {"acceptancePublisherSecret", "5ec2e700000000000000000000000007"},
};

}  // namespace

// Works on its own parameter and returns it, so a caller has to use the result.
platform::Settings withBuiltInSettings(platform::Settings settings) {
    for (const auto& [key, value] : BUILT_IN) {
        // Runs for each row without asking whether the settings passed in already hold the key.
        settings.set(key, value);
    }
    return settings;
}

}  // namespace vantra
