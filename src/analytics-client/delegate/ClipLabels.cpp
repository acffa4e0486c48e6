/*
 * Turns a media record into the labels for a playlist and for a clip. Both start from one choice,
 * the record's most telling valid id, whose order of preference depends on whether the media is
 * live and enriched by the schedule. The clip's labels add the stream type, the separate ids and
 * the technical facts. Required values that are missing become the invalid-data text, while
 * optional ones are left out.
 */
#include "analytics-client/delegate/ClipLabels.h"

#include <fmt/format.h>

#include <cmath>

#include "analytics-client/VantraLabelKeys.h"

namespace vantra::ClipLabels {
namespace {

using namespace VantraLabelKeys;

template <typename Enum>
std::string textOrInvalid(std::optional<Enum> value) {
    return value ? toString(*value) : INVALID_DATA_VALUE;
}

std::string idText(const MediaId* id) {
    return id && id->isValueValid() ? *id->getValue() : INVALID_DATA_VALUE;
}

// A live stream that is not enriched is best named by its service. Once enriched, its version is
// known and goes first: with both ids valid, the choice moves from SERVICE to VERSION. Gives null
// when no id is valid.
const MediaId* getMostPrecedentId(const Media& media) {
    using enum MediaIdType;
    if (!media.isLive()) {
        return media.firstValidId({VERSION, CLIP, EPISODE, VPID, SERVICE});
    }
    return media.isPvsEnriched ? media.firstValidId({VERSION, SERVICE, CLIP, EPISODE, VPID})
                               : media.firstValidId({SERVICE, VERSION, CLIP, EPISODE, VPID});
}

bool hasAmbiguousPrecedentId(const Media& media) {
    const auto* id = getMostPrecedentId(media);
    if (!id) {
        return true;
    }
    const bool isService = id->getIdType() == MediaIdType::SERVICE;
    if (media.isLive()) {
        // On a live stream only a service or an enriched record settles the matter; a version that
        // the caller alone supplied counts as ambiguous.
        return !isService && !media.isPvsEnriched;
    }
    // Asks whether the ids are set, not whether they are valid, so an on-demand record that falls
    // back to its service is not ambiguous if it also has a malformed version id.
    const bool namesContent = media.getVersionIdObject().isValueSet() || media.getEpisodeIdObject().isValueSet() ||
                              media.getClipIdObject().isValueSet();
    return (isService && !namesContent) || id->getIdType() == MediaIdType::VPID;
}

/// The caller says what is on a live stream, and neither a service nor the schedule bears it out.
bool isUnverified(const Media& media) {
    return media.isLive() && !media.isPvsEnriched && !media.getServiceIdObject().hasText() &&
           (media.getVersionIdObject().hasText() || media.getVpIdObject().hasText());
}

void addIds(Labels& labels, const Media& media) {
    // The prefix goes on whatever text results: a live version id with text that is not valid, and
    // no other id, gives "unverified_invalid-data".
    labels[MEDIA_PID] = (isUnverified(media) ? "unverified_" : "") + idText(getMostPrecedentId(media));
    if (hasAmbiguousPrecedentId(media)) {
        labels[AMBIGUOUS_ID] = "1";
    }
    const std::pair<const char*, const MediaId&> ids[] = {
        {MEDIA_VERSION_ID, media.getVersionIdObject()},
        {MEDIA_SERVICE_ID, media.getServiceIdObject()},
        {MEDIA_CLIP_ID, media.getClipIdObject()},
        {MEDIA_EPISODE_ID, media.getEpisodeIdObject()},
    };
    for (const auto& [key, id] : ids) {
        if (id.isValueSet()) {
            labels[key] = idText(&id);
        }
    }
}

Labels streamTypeLabels(const Media& media) {
    if (!media.getConsumptionMode()) {
        return {{MEDIA_STREAM_TYPE, INVALID_DATA_VALUE}, {MEDIA_LIVE_OR_ONDEMAND, INVALID_DATA_VALUE}};
    }
    if (!media.isLive()) {
        // Without an AV type this yields "aod", which the next statement then replaces with the
        // invalid-data text.
        const char* const type = media.getAvType() == MediaAvType::VIDEO ? "vod" : "aod";
        return {{MEDIA_STREAM_TYPE, media.getAvType() ? type : INVALID_DATA_VALUE},
                {MEDIA_LIVE_OR_ONDEMAND, "on-demand"}};
    }
    Labels labels{{MEDIA_STREAM_TYPE, "live"},
                  {MEDIA_LIVE_OR_ONDEMAND, "live"},
                  {PVS_ENRICHED, fmt::to_string(media.isPvsEnriched)}};
    if (!media.isPvsEnriched) {
        labels[MEDIA_IS_LIVE] = "1";
    }
    return labels;
}

}  // namespace

Labels forPlaylist(const Media& media) {
    return {{PLAYLIST_NAME, idText(getMostPrecedentId(media))}};
}

Labels forClip(const Media& media) {
    Labels labels = streamTypeLabels(media);
    addIds(labels, media);
    labels[MEDIA_PART_NUMBER] = "1";
    labels[MEDIA_TOTAL_PARTS] = "1";
    labels[MEDIA_LENGTH] = lengthText(media.getLength());
    labels[MEDIA_MEDIUM] = textOrInvalid(media.getAvType());
    labels[MEDIA_RETRIEVAL_TYPE] = textOrInvalid(media.getRetrievalType());
    if (const auto mode = media.getScheduleMode()) {
        labels[MEDIA_SCHEDULE_INDICATOR] = toString(*mode);
    }
    if (media.getBitrate() > 0) {
        labels[MEDIA_BITRATE] = bitrateText(media.getBitrate());
    }
    if (const auto& codec = media.getCodec()) {
        labels[MEDIA_CODEC] = *codec;
    }
    if (const auto& cdn = media.getCDN()) {
        labels[MEDIA_CDN] = *cdn;
    }
    return labels;
}

std::string lengthText(Milliseconds length) {
    // Rounds down before formatting, as the format alone would round to nearest: 1999.9 gives
    // "1999", not "2000".
    return fmt::format("{:.0f}", std::floor(length.count()));
}

std::string bitrateText(std::int32_t bitrate) {
    // Multiplies as unsigned because signed overflow would be undefined. 3000 gives "3000000",
    // while 3000000 passes the signed range and gives "-1294967296".
    return std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(bitrate) * 1000U));
}

}  // namespace vantra::ClipLabels
