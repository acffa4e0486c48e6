#pragma once

#include "analytics-client/Types.h"
#include "analytics-client/enumerations/Enumerations.h"

/// How a client arrives at its configuration and checks it.
namespace vantra::ClientConfig {

/// The client's and the delegates' defaults, the caller's entries over them, and the reporting profile's fill-ins.
Config collateConfig(const Config& callers);

/// "debug" begins with a whole number above 0.
bool determineDebugMode(const Config& config);

/// In debug mode, throws `std::invalid_argument` for the first thing that is wrong. Otherwise anything passes.
bool isValidConfig(const Config& config, const OptionalText& appName, std::optional<ApplicationType> appType,
                   Context context);

}  // namespace vantra::ClientConfig
