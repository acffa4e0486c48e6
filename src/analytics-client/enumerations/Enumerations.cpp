/*
 * Turns enumeration constants into texts, and cache-mode texts back into constants. Each list of
 * texts goes to one template that uses the constant's number as the index, so a list and its
 * enumeration must be changed together. The way back compares against the `toString` texts, so the
 * cache modes have no second list of texts to keep in step.
 */
#include "analytics-client/enumerations/Enumerations.h"

#include <stdexcept>

namespace vantra {
namespace {

/// `texts` are in the order of the enumeration's constants.
template <typename Enum, std::size_t COUNT>
std::string textOf(Enum value, const char* const (&texts)[COUNT]) {
    // The copy into a `std::array` gives a checked `at`: `ConsumptionMode::LIVE` is 2 and yields
    // "live", while a number past the list throws `std::out_of_range`.
    return std::to_array(texts).at(static_cast<std::size_t>(value));
}

}  // namespace

std::string toString(ApplicationType type) {
    return textOf(type, {"web", "mobile-app", "mobile-web", "bigscreen-app", "bigscreen-html", "bigscreen-flash",
                         "bigscreen-cast", "responsive"});
}

std::string toString(VantraCacheMode mode) {
    return textOf(mode, {"offline", "all", "non-av"});
}

std::string toString(ConsumptionMode mode) {
    return textOf(mode, {"download", "on-demand", "live"});
}

std::string toString(WindowState state) {
    return textOf(state, {"normal", "full", "minimised", "maximised", "resized"});
}

std::string getCSString(WindowState state) {
    // Resized shares "norm" with normal, so this text cannot be turned back into one state.
    return textOf(state, {"norm", "full", "min", "max", "norm"});
}

std::string toString(MediaAvType type) {
    return textOf(type, {"audio", "video"});
}

std::string toString(MediaIdType type) {
    return textOf(type, {"version", "episode", "service", "clip", "vpid"});
}

std::string toString(MediaRetrievalType type) {
    return textOf(type, {"stream", "download"});
}

std::string toString(MediaScheduleMode mode) {
    return textOf(mode, {"on", "off"});
}

std::string toString(PvsError error) {
    return textOf(error, {"status_code", "timeout", "json", "security"});
}

std::string toString(LabelRule rule) {
    return textOf(rule, {"event_master_brand", "strict", "countername", "custom", "no_cleansing", "whole_number"});
}

std::string toString(ManagedLabel label) {
    // Follows the enumeration, not `MANAGED_LABEL_VALUES`, where `QRB_HASHED_ID` comes second
    // instead of last.
    return textOf(label, {"qrb_site", "event_master_brand", "vodlark_state", "store_ed_type", "vodlark_avail",
                          "store_referral", "qrb_hid"});
}

std::optional<VantraCacheMode> findCacheMode(std::string_view text) {
    // A mode left out of this list would not be found even if `toString` knew it. Case counts:
    // "ALL" finds nothing.
    for (const auto mode : {VantraCacheMode::OFFLINE, VantraCacheMode::ALL, VantraCacheMode::NON_AV}) {
        if (toString(mode) == text) {
            return mode;
        }
    }
    return std::nullopt;
}

VantraCacheMode fromString(const std::optional<std::string>& text) {
    if (!text) {
        throw std::runtime_error("Cannot map null to Enum type.");
    }
    if (const auto mode = findCacheMode(*text)) {
        return *mode;
    }
    throw std::runtime_error("Provided string does not map to enum type.");
}

}  // namespace vantra
