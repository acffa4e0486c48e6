/*
 * Holds the facts about a piece of media and filters what is written to them, so a rejected value
 * leaves the earlier one in place. Identifiers are kept as given and judged only when read.
 */
#include "analytics-client/Media.h"

#include <algorithm>
#include <cmath>

#include "analytics-client/util/Helper.h"

namespace vantra {
namespace {

void assignUnlessBlank(OptionalText& field, const OptionalText& text) {
    if (text && !Helper::isBlank(*text)) {
        field = Helper::trim(*text);
    }
}

}  // namespace

void MediaId::setValue(OptionalText value) {
    _isSet = true;
    _value = std::move(value);
}

// An empty value fails through hasText(), as `all_of` alone would accept it.
bool MediaId::isValueValid() const {
    return hasText() && std::ranges::all_of(*_value, [](char c) { return Helper::isAlphanumericOr(c, "_-"); });
}

// `id()` uses the enumeration value as an index, so this order must match that of MediaIdType.
Media::Media(std::optional<MediaAvType> avType, std::optional<ConsumptionMode> consumptionMode)
    : _avType(avType),
      _consumptionMode(consumptionMode),
      _ids(std::make_shared<Ids>(Ids{MediaId(MediaIdType::VERSION), MediaId(MediaIdType::EPISODE),
                                     MediaId(MediaIdType::SERVICE), MediaId(MediaIdType::CLIP),
                                     MediaId(MediaIdType::VPID)})) {}

// The constructor's fresh identifiers are replaced by the shared ones, so an identifier set later
// on either record shows in both.
std::shared_ptr<Media> Media::getClone() const {
    auto clone = std::make_shared<Media>(_avType, _consumptionMode);
    clone->isPvsEnriched = isPvsEnriched;
    clone->_scheduleMode = _scheduleMode;
    clone->_length = _length;
    clone->_bitrate = _bitrate;
    clone->_codec = _codec;
    clone->_cdn = _cdn;
    clone->_ids = _ids;
    return clone;
}

// 1500.7 is stored as 1500.
void Media::setLength(Milliseconds length) {
    if (length.count() > 0) {
        _length = Milliseconds(std::floor(length.count()));
    }
}

void Media::setBitrate(std::int32_t bitrate) {
    if (bitrate > 0) {
        _bitrate = bitrate;
    }
}

void Media::setCodec(const OptionalText& codec) {
    assignUnlessBlank(_codec, codec);
}

void Media::setCDN(const OptionalText& cdn) {
    assignUnlessBlank(_cdn, cdn);
}

// Every mode but DOWNLOAD, live included, counts as a stream.
std::optional<MediaRetrievalType> Media::getRetrievalType() const {
    if (!_consumptionMode) {
        return std::nullopt;
    }
    return _consumptionMode == ConsumptionMode::DOWNLOAD ? MediaRetrievalType::DOWNLOAD : MediaRetrievalType::STREAM;
}

// The pointer leads into the shared identifiers, so it is valid while a record that shares them
// lives.
const MediaId* Media::firstValidId(std::initializer_list<MediaIdType> order) const {
    const auto found = std::ranges::find_if(order, [this](MediaIdType type) { return id(type).isValueValid(); });
    return found == order.end() ? nullptr : &id(*found);
}

}  // namespace vantra
