#pragma once

#include <string>

#include "platform/runtime/Run.h"

/// Where the outside services are, from the run's settings. A host may carry a port.
namespace vantra::Hosts {

/// This and `statistics` are the two values that "comscore.host" may have.
inline std::string measurement() {
    return platform::settings().get("measurementHost");
}
inline std::string statistics() {
    return platform::settings().get("statisticsHost");
}

/// Where the measurement service takes beacons over HTTP.
inline std::string collection() {
    return platform::settings().get("collectionHost");
}
inline std::string secureCollection() {
    return platform::settings().get("secureCollectionHost");
}

inline std::string schedule() {
    return platform::settings().get("scheduleHost");
}

/// Scheme and host of the broadcaster's test collection service.
inline std::string testServiceUrl() {
    return platform::settings().get("testCollectionUrl");
}

inline std::string domesticDomain() {
    return platform::settings().get("domesticDomain");
}
inline std::string internationalDomain() {
    return platform::settings().get("internationalDomain");
}
inline std::string domesticSignIn() {
    return platform::settings().get("domesticSignInHost");
}
inline std::string internationalSignIn() {
    return platform::settings().get("internationalSignInHost");
}

/// What the names of both sign-in status hosts contain.
inline std::string signInStem() {
    return platform::settings().get("signInHostStem");
}

}  // namespace vantra::Hosts
