#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vantra {

enum class ApplicationType {
    WEB,
    MOBILE_APP,
    MOBILE_WEB,
    BIGSCREEN_APP,
    BIGSCREEN_HTML,
    BIGSCREEN_FLASH,
    BIGSCREEN_CAST,
    RESPONSIVE
};

/// When measurements wait on the device: only while they cannot be sent, always, or unless media is playing.
enum class VantraCacheMode { OFFLINE, ALL, NON_AV };

enum class ConsumptionMode { DOWNLOAD, ON_DEMAND, LIVE };
enum class WindowState { NORMAL, FULL, MINIMISED, MAXIMISED, RESIZED };
enum class MediaAvType { AUDIO, VIDEO };
enum class MediaIdType { VERSION, EPISODE, SERVICE, CLIP, VPID };
enum class MediaRetrievalType { STREAM, DOWNLOAD };
enum class MediaScheduleMode { ON, OFF };

/// Why the schedule service gave no schedule.
enum class PvsError { STATUS_CODE, TIMEOUT, JSON, SECURITY };

enum class LabelRule { EVENT_MASTER_BRAND, STRICT, COUNTERNAME, CUSTOM, NO_CLEANSING, WHOLE_NUMBER };

/// A label whose value `LabelValidator` checks. Its text is the label's key.
enum class ManagedLabel {
    QRB_SITE,
    EVENT_MASTER_BRAND,
    VODLARK_STATE,
    STORE_ED_TYPE,
    VODLARK_AVAIL,
    STORE_REFERRAL,
    QRB_HASHED_ID
};

inline constexpr std::array MANAGED_LABEL_VALUES{ManagedLabel::QRB_SITE,           ManagedLabel::QRB_HASHED_ID,
                                                 ManagedLabel::EVENT_MASTER_BRAND, ManagedLabel::VODLARK_AVAIL,
                                                 ManagedLabel::VODLARK_STATE,      ManagedLabel::STORE_ED_TYPE,
                                                 ManagedLabel::STORE_REFERRAL};

std::string toString(ApplicationType type);
std::string toString(VantraCacheMode mode);
std::string toString(ConsumptionMode mode);
std::string toString(WindowState state);
std::string toString(MediaAvType type);
std::string toString(MediaIdType type);
std::string toString(MediaRetrievalType type);
std::string toString(MediaScheduleMode mode);
std::string toString(PvsError error);
std::string toString(LabelRule rule);
std::string toString(ManagedLabel label);

/// The measurement service's own word for a window state.
std::string getCSString(WindowState state);

/// The mode with exactly this text, if there is one.
std::optional<VantraCacheMode> findCacheMode(std::string_view text);

/// As `findCacheMode`, but throws `std::runtime_error` where that finds none.
VantraCacheMode fromString(const std::optional<std::string>& text);

}  // namespace vantra
