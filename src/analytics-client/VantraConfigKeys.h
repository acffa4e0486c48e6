#pragma once

/// The keys of the configuration that a client is built with. A switch is on only when its value is exactly "true".
namespace vantra::VantraConfigKeys {

// The client
inline constexpr char VANTRA_ENABLED[] = "enabled";
inline constexpr char VANTRA_DEBUG[] = "debug";
inline constexpr char VANTRA_TRACE[] = "trace";
inline constexpr char VANTRA_DEVICE_ID[] = "device_id";
inline constexpr char VANTRA_CACHE_MODE[] = "cache_mode";
inline constexpr char QRB_API_KEY[] = "qrb.apikey";

// The measurement service
inline constexpr char REPORTING_PROFILE[] = "reporting_profile";
inline constexpr char COMSCORE_ENABLED[] = "comscore.enabled";
inline constexpr char COMSCORE_HOST[] = "comscore.host";
inline constexpr char COMSCORE_SITE[] = "comscore.site";
inline constexpr char COMSCORE_CUSTOMER_ID[] = "comscore.customer_id";
inline constexpr char COMSCORE_PUBLISHER_SECRET[] = "comscore.publisher_secret";
inline constexpr char TEST_SERVICE_ENABLED[] = "test.enabled";
inline constexpr char TEST_SERVICE_URL[] = "test.url";

// The sign-in status service
inline constexpr char USE_TKC[] = "use_tkc";
inline constexpr char TKC_HOSTNAME[] = "tkc_hostname";

// The schedule service
inline constexpr char USE_PVS[] = "use_pvs";
inline constexpr char PVS_HOSTNAME[] = "pvs_hostname";

// The TV-audience sensor
inline constexpr char BARB_ENABLED[] = "barb.enabled";
inline constexpr char BARB_SITE_CODE[] = "barb.site_code";
inline constexpr char BARB_ANDROID_SECURE_ID[] = "ai";

}  // namespace vantra::VantraConfigKeys
