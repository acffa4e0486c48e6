/*
 * Gives each label name one spelling, so that the code that sets a label and the code that later
 * replaces or empties it meet on the same key. Some keys, such as the site and the counter name,
 * are set on the application tag; others, such as the action type, go into the labels of a single
 * event. The clip keys are filled from a media record. As inline constants they can be included in
 * many source files and still be one object each.
 */
#pragma once

/// The keys of the labels that the client and its delegates write.
namespace vantra::VantraLabelKeys {

// Events and counters
inline constexpr char VANTRA_EVENT_NAME[] = "vantra_event";
// Used in two ways: a view carries it among its own labels, and setCounterName also puts it on the
// application tag.
inline constexpr char QRB_COUNTER_NAME[] = "name";
inline constexpr char USER_ACTION_TYPE[] = "action_type";
inline constexpr char USER_ACTION_NAME[] = "action_name";
inline constexpr char CUSTOM_EVENT_TYPE[] = "ns_st_ev";
inline constexpr char EVENT_TRIGGERED_BY_USER[] = "ns_st_ui";
inline constexpr char REWIND_FF_RATE[] = "ffrw_rate";
inline constexpr char PLAYLIST_END[] = "ns_st_pe";

// Library and application
inline constexpr char LIBRARY_NAME[] = "ml_name";
// The delegate also looks the library's version up in the configuration under this key, so a new
// spelling has to reach the code that fills the configuration too.
inline constexpr char LIBRARY_VERSION[] = "ml_version";
inline constexpr char TRACE[] = "trace";
inline constexpr char APP_NAME[] = "app_name";
inline constexpr char APP_TYPE[] = "app_type";
inline constexpr char APP_VERSION[] = "version";
inline constexpr char LANGUAGE[] = "language";
// The delegate sets it only when the test service is on. It then holds the address that would have
// been used otherwise, or empty text if there was none.
inline constexpr char COMSCORE_ENDPOINT[] = "comscore_endpoint";

// Device, user and cookies
inline constexpr char ORIENTATION[] = "qrb_st_or";
inline constexpr char SCREEN_READER_ENABLED[] = "qrb_st_sr";
inline constexpr char QRB_HASHED_ID[] = "qrb_hid";
inline constexpr char QRB_ID_LOGGED_IN[] = "qrb_identity";
inline constexpr char VISITOR_ID[] = "tallyq_visitor_id";
inline constexpr char COOKIE_POLICY[] = "qrb_mc";
// Set together with the cookie policy: "1" for a user who has opted out, otherwise empty text.
inline constexpr char NO_COOKIES[] = "ns_nc";
inline constexpr char MEASUREMENT_ALIAS[] = "ns_alias";
inline constexpr char MEASUREMENT_SITE[] = "ns_site";

// Editorial
inline constexpr char EVENT_MASTER_BRAND[] = "event_master_brand";
inline constexpr char QRB_SITE[] = "qrb_site";
inline constexpr char STORE_STATE[] = "qrb_store_pf";
inline constexpr char STORE_EDITORIAL[] = "qrb_store_ed";
inline constexpr char STORE_AVAILABILITY[] = "qrb_store_fr";
inline constexpr char STORE_SOURCE[] = "qrb_store_src";

// Player
inline constexpr char PLAYER_NAME[] = "ns_st_mp";
inline constexpr char PLAYER_VERSION[] = "ns_st_mv";
inline constexpr char PLAYER_WINDOW_STATE[] = "ns_st_ws";
inline constexpr char PLAYER_VOLUME[] = "ns_st_vo";
inline constexpr char PLAYER_POPPED[] = "qrb_st_pop";
inline constexpr char PLAYER_SUBTITLED[] = "qrb_st_sub";

// Media
inline constexpr char PLAYLIST_NAME[] = "ns_st_pl";
inline constexpr char MEDIA_PID[] = "ns_st_ci";
inline constexpr char MEDIA_LENGTH[] = "ns_st_cl";
inline constexpr char MEDIA_BITRATE[] = "ns_st_br";
inline constexpr char MEDIA_STREAM_TYPE[] = "ns_st_ty";
// A clip gets this as "1" when it is live and not enriched by the schedule; otherwise the label is
// left out.
inline constexpr char MEDIA_IS_LIVE[] = "ns_st_li";
inline constexpr char MEDIA_CLIP_NUMBER[] = "ns_st_cn";
inline constexpr char MEDIA_PART_NUMBER[] = "ns_st_pn";
inline constexpr char MEDIA_TOTAL_PARTS[] = "ns_st_tp";
// A clip gets this key and the next three only for ids that its record has set. A set id that is
// not valid still appears, with the invalid-data text.
inline constexpr char MEDIA_EPISODE_ID[] = "episode_id";
inline constexpr char MEDIA_CLIP_ID[] = "clip_id";
inline constexpr char MEDIA_VERSION_ID[] = "version_id";
inline constexpr char MEDIA_SERVICE_ID[] = "service_id";
inline constexpr char MEDIA_MEDIUM[] = "qrb_st_med";
inline constexpr char MEDIA_LIVE_OR_ONDEMAND[] = "qrb_st_lod";
inline constexpr char MEDIA_FORM[] = "qrb_st_mf";
inline constexpr char MEDIA_RETRIEVAL_TYPE[] = "qrb_st_ret";
inline constexpr char MEDIA_SCHEDULE_INDICATOR[] = "qrb_st_sch";
inline constexpr char MEDIA_CODEC[] = "qrb_st_co";
inline constexpr char MEDIA_CDN[] = "qrb_st_cdn";
inline constexpr char MEDIA_TIMESTAMP[] = "qrb_st_live_ts";
// Written as "1" when the id chosen for the clip does not settle what is playing, and left out
// otherwise.
inline constexpr char AMBIGUOUS_ID[] = "ambig_ci";

// Schedule service
inline constexpr char PVS_SUCCESS[] = "pvs_success";
inline constexpr char PVS_ERROR[] = "pvs_error";
inline constexpr char PVS_STATUS_CODE[] = "pvs_status_code";
inline constexpr char PVS_ENRICHED[] = "pvs_enriched";
inline constexpr char PVS_ENABLED[] = "pvs_enabled";

// TV-audience sensor
inline constexpr char SPRING_STREAM_TYPE_KEY[] = "stream";
inline constexpr char SPRING_CONTENT_ID_KEY[] = "cq";

}  // namespace vantra::VantraLabelKeys
