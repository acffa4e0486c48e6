#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "analytics-client/Types.h"
#include "analytics-client/enumerations/Enumerations.h"

namespace vantra {

/// One identifier of a piece of media. It keeps whatever it is given, and says whether that is well formed.
class MediaId {
public:
    explicit MediaId(MediaIdType idType) : _idType(idType) {}

    void setValue(OptionalText value);

    MediaIdType getIdType() const { return _idType; }
    const OptionalText& getValue() const { return _value; }
    /// A value has been assigned, even if it was none.
    bool isValueSet() const { return _isSet; }
    /// The value is one or more ASCII letters, digits, underscores and hyphens.
    bool isValueValid() const;
    /// There is a value and it is not empty, well formed or not.
    bool hasText() const { return _value && !_value->empty(); }

private:
    MediaIdType _idType;
    bool _isSet = false;
    OptionalText _value;
};

/// Describes one piece of audio or video. A setter ignores a value that makes no sense: a length or bit rate that is
/// not above 0, a blank codec or CDN.
class Media {
public:
    Media(std::optional<MediaAvType> avType, std::optional<ConsumptionMode> consumptionMode);
    Media(const Media&) = delete;
    Media& operator=(const Media&) = delete;

    /// A copy that shares its five identifiers with this record, and is otherwise independent of it.
    std::shared_ptr<Media> getClone() const;

    void setAvType(std::optional<MediaAvType> type) { _avType = type; }
    void setConsumptionMode(std::optional<ConsumptionMode> mode) { _consumptionMode = mode; }
    void setScheduleMode(std::optional<MediaScheduleMode> mode) { _scheduleMode = mode; }
    /// Rounds down to whole milliseconds.
    void setLength(Milliseconds length);
    void setBitrate(std::int32_t bitrate);
    void setCodec(const OptionalText& codec);
    void setCDN(const OptionalText& cdn);

    std::optional<MediaAvType> getAvType() const { return _avType; }
    std::optional<ConsumptionMode> getConsumptionMode() const { return _consumptionMode; }
    std::optional<MediaScheduleMode> getScheduleMode() const { return _scheduleMode; }
    std::optional<MediaRetrievalType> getRetrievalType() const;
    Milliseconds getLength() const { return _length; }
    std::int32_t getBitrate() const { return _bitrate; }
    const OptionalText& getCodec() const { return _codec; }
    const OptionalText& getCDN() const { return _cdn; }
    bool isLive() const { return _consumptionMode == ConsumptionMode::LIVE; }

    void setVersionId(OptionalText value) { id(MediaIdType::VERSION).setValue(std::move(value)); }
    void setEpisodeId(OptionalText value) { id(MediaIdType::EPISODE).setValue(std::move(value)); }
    void setClipId(OptionalText value) { id(MediaIdType::CLIP).setValue(std::move(value)); }
    void setServiceId(OptionalText value) { id(MediaIdType::SERVICE).setValue(std::move(value)); }
    void setVpId(OptionalText value) { id(MediaIdType::VPID).setValue(std::move(value)); }

    const MediaId& getVersionIdObject() const { return id(MediaIdType::VERSION); }
    const MediaId& getEpisodeIdObject() const { return id(MediaIdType::EPISODE); }
    const MediaId& getClipIdObject() const { return id(MediaIdType::CLIP); }
    const MediaId& getServiceIdObject() const { return id(MediaIdType::SERVICE); }
    const MediaId& getVpIdObject() const { return id(MediaIdType::VPID); }

    const OptionalText& getVersionId() const { return getVersionIdObject().getValue(); }
    const OptionalText& getEpisodeId() const { return getEpisodeIdObject().getValue(); }
    const OptionalText& getClipId() const { return getClipIdObject().getValue(); }
    const OptionalText& getServiceId() const { return getServiceIdObject().getValue(); }
    const OptionalText& getVpId() const { return getVpIdObject().getValue(); }

    /// The first well-formed identifier in the given order, or null. Each service has an order of its own.
    const MediaId* firstValidId(std::initializer_list<MediaIdType> order) const;

    /// The record was built from an entry of the broadcast schedule.
    bool isPvsEnriched = false;

private:
    using Ids = std::array<MediaId, 5>;

    MediaId& id(MediaIdType type) const { return _ids->at(static_cast<std::size_t>(type)); }

    std::optional<MediaAvType> _avType;
    std::optional<ConsumptionMode> _consumptionMode;
    std::optional<MediaScheduleMode> _scheduleMode;
    Milliseconds _length{0};
    std::int32_t _bitrate = 0;
    OptionalText _codec;
    OptionalText _cdn;
    std::shared_ptr<Ids> _ids;
};

}  // namespace vantra
