/*
 * Merges the layers of settings into one configuration and, in debug mode only, checks it together
 * with the application's name, type and context. The merge comes first, since both the debug
 * switch and the checks read its result. A failed check is reported by an exception that quotes
 * the offending value.
 */
#include "analytics-client/ClientConfig.h"

#include <cstdlib>

#include "analytics-client/VantraClient.h"
#include "analytics-client/VantraConfigKeys.h"
#include "analytics-client/delegate/ComScoreDelegate.h"
#include "analytics-client/delegate/SpringDelegate.h"
#include "analytics-client/util/Helper.h"
#include "analytics-client/util/TKCHelper.h"

namespace vantra::ClientConfig {
namespace {

using namespace VantraConfigKeys;

void require(bool holds, const std::string& message, const OptionalText& value) {
    if (!holds) {
        throw std::invalid_argument(message + Helper::quote(value));
    }
}

}  // namespace

// Later layers win, so the caller's entries must come after all the defaults. The reporting
// profile goes last because it is worked out from the merged result.
Config collateConfig(const Config& callers) {
    Config config = VantraClient::getDefaultConfig();
    Helper::overlay(config, ComScoreDelegate::getDefaultConfig());
    Helper::overlay(config, SpringDelegate::getDefaultConfig());
    Helper::overlay(config, callers);
    Helper::overlay(config, ComScoreDelegate::getReportingProfileConfig(config));
    return config;
}

bool determineDebugMode(const Config& config) {
    // Text that does not start with a number reads as 0: "1" and "2x" turn debugging on, "true"
    // and "" do not.
    return std::strtol(Helper::valueOf(config, VANTRA_DEBUG).c_str(), nullptr, 10) > 0;
}

// The order of the checks decides which of several mistakes is reported.
bool isValidConfig(const Config& config, const OptionalText& appName, std::optional<ApplicationType> appType,
                   Context context) {
    if (!determineDebugMode(config)) {
        return true;
    }
    const auto cacheMode = Helper::find(config, VANTRA_CACHE_MODE);
    const auto suffix = Helper::valueOf(config, TKC_HOSTNAME);

    require(Helper::isFlag(config, VANTRA_ENABLED),
            "Vantra enabled flag must be 'true' or 'false'. Not valid: ", Helper::find(config, VANTRA_ENABLED));
    require(appName && !Helper::isBlank(*appName), "Application name cannot be null or empty. Not valid: ", appName);
    require(appType.has_value(), "Application type cannot be null: ", std::nullopt);
    require(context != nullptr, "Application context cannot be null ", std::nullopt);
    require(cacheMode && findCacheMode(*cacheMode),
            "Invalid configuration for VantraConfigKeys.VANTRA_CACHE_MODE: ", cacheMode);
    require(Helper::isFlag(config, USE_TKC),
            "'Use TKC' must be true or false. Not valid: ", Helper::find(config, USE_TKC));
    // An absent or empty suffix passes.
    require(suffix.empty() || suffix == TKCHelper::INTERNATIONAL || suffix == TKCHelper::DOMESTIC,
            "TKC_HOSTNAME must be one of .com, .co.uk or null: ", suffix);
    return ComScoreDelegate::validateConfig(config, true);
}

}  // namespace vantra::ClientConfig
