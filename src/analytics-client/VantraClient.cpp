/*
 * Takes the application's calls, cleans their names and labels, checks that the client's state
 * allows them, and hands them to every delegate. Nearly all of this runs inside `guarded`, which
 * decides whether an error reaches the caller. A counter name must be set before media, and media
 * or a player delegate before playback events. For live media a broker supplies the position and
 * reports back through the methods at the end, which may replace the media record or release a
 * play event that was held back.
 */
#include "analytics-client/VantraClient.h"

#include <fmt/format.h>

#include <utility>

#include "analytics-client/ClientConfig.h"
#include "analytics-client/Hosts.h"
#include "analytics-client/VantraConfigKeys.h"
#include "analytics-client/VantraLabelKeys.h"
#include "analytics-client/device/DefaultDeviceDataProvider.h"
#include "analytics-client/factory/DefaultDelegateFactory.h"
#include "analytics-client/live/LiveBroker.h"
#include "analytics-client/live/Schedule.h"
#include "analytics-client/util/Cookies.h"
#include "analytics-client/util/Helper.h"
#include "platform/runtime/Trace.h"

namespace vantra {

using namespace VantraConfigKeys;
using namespace VantraLabelKeys;

// Only debug mode lets an exception out; otherwise the call just ends where it failed. TRACE logs
// the message in both modes. Guarded calls nest: outside debug mode the inner one swallows its
// error and the outer one carries on, while in debug mode the error travels through both.
template <typename Action>
void VantraClient::guarded(const Action& action, OnError onError) const {
    try {
        action();
    } catch (const std::exception& error) {
        if (onError == OnError::TRACE) {
            platform::trace(error.what());
        }
        if (_debug) {
            throw;
        }
    }
}

// Calls one member function on each delegate in turn. A delegate that throws ends the loop, so
// those after it miss the call. With no delegates this does nothing.
template <typename Operation, typename... Arguments>
void VantraClient::passOn(Operation operation, const Arguments&... arguments) {
    for (const auto& [key, delegate] : _consumers) {
        (*delegate.*operation)(arguments...);
    }
}

// Construction

VantraClient::VantraClient(const OptionalText& appName, std::optional<ApplicationType> appType,
                           const std::string& startCounterName, Context context, const Config& config,
                           VantraDelegateFactory* delegateFactory, const VantraDeviceDataProvider* deviceDataProvider) {
    Config collated = ClientConfig::collateConfig(config);
    Schedule::setPvsHost(collated[PVS_HOSTNAME]);
    // Must be set before the first `guarded`, which reads it to decide whether to rethrow.
    _debug = ClientConfig::determineDebugMode(collated);
    platform::trace(fmt::format("debug : {}", _debug));

    // Outside debug mode a failure in here does not stop construction. If it comes before the
    // delegates are made, the client exists but its calls reach nobody.
    guarded([&] {
        DefaultDelegateFactory defaultFactory;
        const DefaultDeviceDataProvider defaultProvider;
        auto& factory = delegateFactory ? *delegateFactory : defaultFactory;

        _pvsEnabled = Helper::isTrue(collated, USE_PVS);
        chooseDeviceId(collated, deviceDataProvider ? *deviceDataProvider : defaultProvider, context);
        // Written after the merge, so entries of the caller under these two keys are overwritten.
        collated[LIBRARY_NAME] = VANTRA_LIB_NAME;
        collated[LIBRARY_VERSION] = BUILD_VERSION;
        const auto cleanName = cleanAppName(appName);
        const auto counterName = _labelCleanser.cleanCountername(startCounterName);
        const auto cookiePolicy = CookieReader().getCookieValue("ckns_policy");
        // An opt-out has to change the configuration before the delegates are built from it.
        if (CookieHelper::hasOptedOut(cookiePolicy)) {
            collated[BARB_ENABLED] = "false";
        }
        if (!ClientConfig::isValidConfig(collated, cleanName, appType, context)) {
            return;
        }
        // The name can still be missing here, because the checks let everything pass outside debug
        // mode; it then becomes empty text.
        _consumers = factory.getDelegates({cleanName.value_or(""), appType, counterName, context}, collated);
        // The cache mode and the cookie policy are passed on to the delegates, so both must wait
        // until these exist.
        setCacheMode(fromString(Helper::find(collated, VANTRA_CACHE_MODE)));
        if (!cookiePolicy.empty()) {
            setCookiePolicy(cookiePolicy);
        }
    });
}

VantraClient::~VantraClient() = default;

Config VantraClient::getDefaultConfig() {
    return {{VANTRA_ENABLED, "true"},
            {VANTRA_DEBUG, "0"},
            {PVS_HOSTNAME, Hosts::schedule()},
            {VANTRA_CACHE_MODE, "offline"}};
}

// A configured id wins and the provider is then not asked. The chosen id is written back so that
// the delegates find it in the configuration. If the provider has none either, the entry stays as
// it was.
void VantraClient::chooseDeviceId(Config& config, const VantraDeviceDataProvider& provider, Context context) {
    const auto configured = Helper::valueOf(config, VANTRA_DEVICE_ID);
    _deviceId = configured.empty() ? provider.getDeviceId(context) : configured;
    if (_deviceId) {
        config[VANTRA_DEVICE_ID] = *_deviceId;
    }
}

// Trims the name and puts underscores for dots and hyphens. Debug mode refuses a name that this
// would change, such as "quiz " with a space at the end; otherwise the cleaned name is used.
OptionalText VantraClient::cleanAppName(const OptionalText& appName) const {
    if (!appName) {
        return std::nullopt;
    }
    auto clean = Helper::replaceRuns(Helper::trim(*appName), ".-", '_');
    if (_debug && clean != appName) {
        throw std::invalid_argument("Invalid application name: " + Helper::quote(appName));
    }
    return clean;
}

// Labels, lifecycle and events

Labels VantraClient::sanitizeLabels(const Labels& labels) const {
    Labels clean;
    for (const auto& [key, value] : labels) {
        // The key is cleaned first, since the rules for a value depend on its cleaned key. A label
        // whose key or value comes out empty is dropped. If two keys clean to the same text, the
        // later one in map order wins.
        const auto cleanKey = _labelCleanser.cleanLabelKey(key).value_or("");
        if (cleanKey.empty()) {
            continue;
        }
        if (const auto cleanValue = _labelCleanser.cleanLabelValue(cleanKey, value);
            cleanValue && !cleanValue->empty()) {
            clean[cleanKey] = *cleanValue;
        }
    }
    return clean;
}

// Ignored between a play event and the end event. The mode is remembered only once every delegate
// has taken it.
void VantraClient::setCacheMode(VantraCacheMode mode) {
    guarded([&] {
        if (!_isMediaActive) {
            passOn(&Delegate::setCacheMode, mode);
            _cacheMode = mode;
        }
    });
}

// Held to the same rule as the cache mode: nothing is flushed while media is active.
void VantraClient::flushCache() {
    if (!_isMediaActive) {
        guarded([&] { passOn(&Delegate::flushCache); });
    }
}

void VantraClient::setContentLanguage(const std::string& language) {
    guarded([&] { passOn(&Delegate::setContentLanguage, language); });
}

// Setting the name also unlocks `setMedia` and user actions without a counter name label. The flag
// is raised after the delegates have taken the name, so a failure leaves it unchanged.
void VantraClient::setCounterName(const std::string& counterName) {
    guarded([&] {
        passOn(&Delegate::setCounterName, _labelCleanser.cleanCountername(counterName));
        _counterNameSet = true;
    });
}

void VantraClient::setCookiePolicy(const std::string& cookiePolicy) {
    guarded([&] { passOn(&Delegate::setCookiePolicy, cookiePolicy); });
}

void VantraClient::setLoggedInToQRBId(const OptionalText& hid) {
    guarded([&] { passOn(&Delegate::setLoggedInToQRBId, hid); });
}

void VantraClient::setLoggedOutOfQRBId() {
    guarded([&] { passOn(&Delegate::setLoggedOutOfQRBId); });
}

// The value is cleaned by the rules for this label's own name. If cleaning yields no value, the
// delegates hear nothing.
void VantraClient::addManagedLabel(ManagedLabel label, const std::string& value) {
    guarded([&] {
        if (const auto clean = _labelCleanser.cleanLabelValue(vantra::toString(label), value)) {
            passOn(&Delegate::addManagedLabel, label, *clean);
        }
    });
}

// Delegates are not called when no label survives the cleaning.
void VantraClient::addLabels(const Labels& labels) {
    guarded([&] {
        if (const auto clean = sanitizeLabels(labels); !clean.empty()) {
            passOn(&Delegate::addLabels, clean);
        }
    });
}

void VantraClient::addLabel(const std::string& key, const std::string& value) {
    addLabels({{key, value}});
}

// Keys go through the same cleaning as when they were added, so the caller's spelling finds the
// stored label. An entry without a usable value would be dropped before it reached a delegate.
void VantraClient::removeLabels(const Labels& labels) {
    guarded([&] {
        if (const auto clean = sanitizeLabels(labels); !clean.empty()) {
            passOn(&Delegate::removeLabels, clean);
        }
    });
}

void VantraClient::removeLabel(const std::string& key) {
    removeLabels({{key, "true"}});  // a value that survives every cleaning rule
}

void VantraClient::setTraceId(const std::string& traceId) {
    guarded([&] { passOn(&Delegate::setTraceId, traceId); });
}

// A second call in a row is an error in debug mode only; otherwise it is passed on like the first.
// The same holds for `appBackgrounded`.
void VantraClient::appForegrounded() {
    guarded([&] {
        if (_debug && _appInForeground) {
            throw IllegalOperationError("Application has already been foregrounded.");
        }
        _appInForeground = true;
        passOn(&Delegate::appForegrounded);
    });
}

void VantraClient::appBackgrounded() {
    guarded([&] {
        if (_debug && !_appInForeground) {
            throw IllegalOperationError("Application has already been backgrounded.");
        }
        _appInForeground = false;
        passOn(&Delegate::appBackgrounded);
    });
}

// The counter name counts as set before the delegates are called, so it stays set even if one of
// them throws.
void VantraClient::viewEvent(const std::string& counterName, const Labels& labels) {
    guarded([&] {
        const auto cleanName = _labelCleanser.cleanCountername(counterName);
        const auto cleanLabels = sanitizeLabels(labels);
        _counterNameSet = true;
        passOn(&Delegate::viewEvent, cleanName, cleanLabels);
    });
}

// Works on a copy, so the caller's labels stay as they are. The copy is not const, which selects
// the overload below instead of calling this one again.
void VantraClient::userActionEvent(const std::string& actionType, const std::string& actionName, const Labels& labels) {
    Labels own = labels;
    userActionEvent(actionType, actionName, own);
}

// Until a counter name is set, the labels must bring one. That label does not raise the flag, so
// the next action needs it again.
void VantraClient::userActionEvent(const std::string& actionType, const std::string& actionName, Labels& labels) {
    guarded([&] {
        if (!_counterNameSet) {
            const auto name = labels.find(QRB_COUNTER_NAME);
            if (name == labels.end()) {
                throw IllegalOperationError(
                    "userActionEvent not avalable before a call to viewEvent (to set counter name).");
            }
            // Changes the caller's own map: the cleaned name is visible there after the call.
            name->second = _labelCleanser.cleanCountername(name->second);
        }
        passOn(&Delegate::userActionEvent, actionType, actionName, sanitizeLabels(labels));
    });
}

void VantraClient::errorEvent(const std::exception& error, const Labels& labels) {
    guarded([&] { passOn(&Delegate::errorEvent, error, sanitizeLabels(labels)); });
}

// The player

void VantraClient::setPlayerName(const std::string& name) {
    guarded([&] {
        if (const auto clean = _labelCleanser.cleanLabelValue(PLAYER_NAME, name)) {
            passOn(&Delegate::setPlayerName, *clean);
        }
    });
}

void VantraClient::setPlayerVersion(const std::string& version) {
    guarded([&] {
        if (const auto clean = _labelCleanser.cleanLabelValue(PLAYER_VERSION, version)) {
            passOn(&Delegate::setPlayerVersion, *clean);
        }
    });
}

void VantraClient::setPlayerIsPopped(bool isPopped) {
    guarded([&] { passOn(&Delegate::setPlayerIsPopped, isPopped); });
}

void VantraClient::setPlayerWindowState(std::optional<WindowState> windowState) {
    guarded([&] {
        // The parameter is optional so that a missing state can be reported as an error.
        if (!windowState) {
            throw std::invalid_argument("Player window state cannot be null: 'null'");
        }
        passOn(&Delegate::setPlayerWindowState, windowState);
    });
}

void VantraClient::setPlayerVolume(int volume) {
    guarded([&] {
        // Both ends are allowed: 0 and 100 pass, -1 and 101 do not.
        if (volume < 0 || volume > 100) {
            throw std::invalid_argument(
                fmt::format("Player volume must be between 0 and 100. Not valid: '{}'", volume));
        }
        passOn(&Delegate::setPlayerVolume, volume);
    });
}

void VantraClient::setPlayerIsSubtitled(bool isSubtitled) {
    guarded([&] { passOn(&Delegate::setPlayerIsSubtitled, isSubtitled); });
}

void VantraClient::setPlayerDelegate(const std::shared_ptr<PlayerDelegate>& playerDelegate) {
    guarded([&] {
        // Stored before the check, so a player delegate satisfies the check by itself. A null one
        // is accepted only while there is media.
        _playerDelegate = playerDelegate;
        requireMediaOrPlayer();
        passOn(&Delegate::setPlayerDelegate, playerDelegate);
    });
}

// The media

void VantraClient::setMedia(const std::shared_ptr<Media>& media) {
    const auto take = [&] {
        // The old media goes first, so it is gone even if the new one is null or the call fails.
        clearMedia();
        if (!_counterNameSet) {
            throw IllegalOperationError("ViewEvent() must be called before setting Media.");
        }
        if (!media) {
            return;
        }
        // The client works on its own copy, so a length or codec that the caller sets later does
        // not reach it. The identifiers remain shared.
        const auto copy = media->getClone();
        // Has to follow `clearMedia`, which removes this label.
        addLabel(PVS_ENABLED, fmt::to_string(_pvsEnabled));
        passOn(&Delegate::setMedia, copy);
        _media = copy;
        // Only live media gets a broker. It is given the copy that the delegates received, and the
        // client itself to report to.
        if (copy->isLive()) {
            _liveBroker = platform::make<LiveBroker>(_playerDelegate, copy, *this, _pvsEnabled);
        }
    };
    // Logged in both modes, so a refused `setMedia` leaves a trace even when the error is
    // swallowed.
    guarded(take, OnError::TRACE);
}

// Removes the labels that described the old media and forgets the separately set bit rate, CDN and
// codec. These must therefore be set after `setMedia`. The broker is stopped before it is let go.
void VantraClient::clearMedia() {
    for (const char* key : {MEDIA_TIMESTAMP, PVS_ENABLED, PVS_SUCCESS, PVS_ERROR, PVS_STATUS_CODE, PVS_ENRICHED}) {
        removeLabel(key);
    }
    _stream = {};
    _media.reset();
    stopLiveBroker();
    _liveBroker.reset();
}

void VantraClient::setMediaLength(Milliseconds length) {
    guarded([&] {
        if (!_media) {
            throw IllegalOperationError("setMedia must be called prior to this method");
        }
        if (_media->isLive()) {
            throw IllegalOperationError(
                "Length should be set to zero prior to passing the media object to Vantra for live media");
        }
        // Written as a negation so that a length that is not a number is refused too.
        if (!(length.count() > 0)) {
            throw std::invalid_argument(
                fmt::format("Length must be greater than zero for on-demand media. Not valid: '{}'", length.count()));
        }
        passOn(&Delegate::setMediaLength, length);
        _media->setLength(length);
    });
}

void VantraClient::setMediaBitrate(std::int32_t bitrate) {
    guarded([&] {
        if (bitrate <= 0) {
            throw std::invalid_argument(
                fmt::format("Bitrate value must be greater than zero. Not valid: '{}'", bitrate));
        }
        passOn(&Delegate::setMediaBitrate, bitrate);
        // Kept apart from the media record, so that it can be applied again when `liveMediaUpdate`
        // brings a new record. The CDN and the codec are kept for the same reason.
        _stream.bitrate = bitrate;
    });
}

void VantraClient::setMediaCDN(const std::string& cdn) {
    guarded([&] {
        passOn(&Delegate::setMediaCDN, cdn);
        _stream.cdn = cdn;
    });
}

void VantraClient::setMediaCodec(const std::string& codec) {
    guarded([&] {
        passOn(&Delegate::setMediaCodec, codec);
        _stream.codec = codec;
    });
}

// Playback

void VantraClient::requireMediaOrPlayer() const {
    // Either one is enough; the error is for having neither.
    if (!_media && !_playerDelegate) {
        throw IllegalOperationError("setMedia() must be called prior to this method");
    }
}

// There are three outcomes: with neither media nor player it throws, with a player alone it
// returns false and the caller sends no event, and with media it returns true.
bool VantraClient::avEventsEnabled() const {
    requireMediaOrPlayer();
    return _media != nullptr;
}

bool VantraClient::isLiveAndEnriched() const {
    // Needs `_media` to be set, so callers ask `avEventsEnabled` first.
    return _media->isLive() && _media->isPvsEnriched;
}

Milliseconds VantraClient::livePositionOr(Milliseconds position) const {
    // While there is a broker, the position given by the caller is ignored.
    return _liveBroker ? _liveBroker->getPosition() : position;
}

void VantraClient::stopLiveBroker() {
    if (_liveBroker) {
        _liveBroker->stop();
    }
}

// The shared path of pause, buffer, rewind, fast forward and seek. `rate` is empty or a single
// number and goes between the position and the labels, where the delegates expect it. Media stays
// active throughout, so the cache mode remains locked.
template <typename Operation, typename... Rate>
void VantraClient::interrupt(Operation operation, Milliseconds position, const Labels& labels, Rate... rate) {
    guarded([&] {
        if (!avEventsEnabled()) {
            return;
        }
        stopLiveBroker();
        const auto cleanLabels = sanitizeLabels(labels);
        if (isLiveAndEnriched()) {
            // From here on a play event is held back. After a pause, for example, the next play
            // only stores its labels until the broker's side sends a new record or releases it.
            _suppressingPlayEvent = true;
        }
        passOn(operation, livePositionOr(position), rate..., cleanLabels);
    });
}

void VantraClient::avPlayEvent(Milliseconds position, const Labels& labels) {
    const auto play = [&] {
        if (!avEventsEnabled()) {
            return;
        }
        // The position is read before the broker is started.
        position = livePositionOr(position);
        if (_liveBroker) {
            _liveBroker->start();
        }
        auto cleanLabels = sanitizeLabels(labels);
        if (isLiveAndEnriched() && _suppressingPlayEvent) {
            _suppressedPlayEventLabels = std::move(cleanLabels);
        } else {
            passOn(&Delegate::avPlayEvent, position, cleanLabels);
        }
        // Set even when the play event is held back. Only the end event clears it.
        _isMediaActive = true;
    };
    guarded(play, OnError::TRACE);
}

void VantraClient::avPauseEvent(Milliseconds position, const Labels& labels) {
    interrupt(&Delegate::avPauseEvent, position, labels);
}

void VantraClient::avBufferEvent(Milliseconds position, const Labels& labels) {
    interrupt(&Delegate::avBufferEvent, position, labels);
}

void VantraClient::avRewindEvent(Milliseconds position, int rate, const Labels& labels) {
    interrupt(&Delegate::avRewindEvent, position, labels, rate);
}

void VantraClient::avFastForwardEvent(Milliseconds position, int rate, const Labels& labels) {
    interrupt(&Delegate::avFastForwardEvent, position, labels, rate);
}

void VantraClient::avSeekEvent(Milliseconds position, const Labels& labels) {
    interrupt(&Delegate::avSeekEvent, position, labels);
}

void VantraClient::avEndEvent(Milliseconds position, const Labels& labels) {
    guarded([&] {
        // Asked first because it throws when there is neither media nor player. With a player
        // alone, the state is still reset but no end event is sent.
        const bool hasMedia = avEventsEnabled();
        _isMediaActive = false;
        stopLiveBroker();
        if (hasMedia) {
            passOn(&Delegate::avEndEvent, livePositionOr(position), sanitizeLabels(labels));
        }
    });
}

void VantraClient::avUserActionEvent(const std::string& actionType, const std::string& actionName,
                                     Milliseconds position, const Labels& labels) {
    guarded([&] {
        if (avEventsEnabled()) {
            passOn(&Delegate::avUserActionEvent, actionType, actionName, livePositionOr(position),
                   sanitizeLabels(labels));
        }
    });
}

// What the live broker and its schedule report

void VantraClient::liveTimestampUpdate(Milliseconds timestamp) {
    // The number is in milliseconds, and it takes the usual route of a label, cleaning included.
    addLabel(MEDIA_TIMESTAMP, fmt::to_string(timestamp.count()));
}

void VantraClient::liveMediaUpdate(const std::shared_ptr<Media>& media, Milliseconds newPosition,
                                   Milliseconds previousPosition) {
    if (!media) {
        return;
    }
    // The new record reaches the delegates through `liveMediaUpdate`, so a play held back until
    // now is no longer released.
    _suppressingPlayEvent = false;
    // The setters ignore what is empty, so the caller's facts replace the old record's only where there are some.
    if (_media) {
        media->setBitrate(_media->getBitrate());
        media->setCDN(_media->getCDN());
        media->setCodec(_media->getCodec());
    }
    // Applied after the old record's facts, so these win: with 800 in the old record and 1500 set
    // here, the result is 1500, while an unset 0 leaves 800.
    media->setBitrate(_stream.bitrate);
    media->setCDN(_stream.cdn);
    media->setCodec(_stream.codec);
    // Kept without a copy: the client and the sender hold the same record.
    _media = media;
    passOn(&Delegate::liveMediaUpdate, media, newPosition, previousPosition);
}

void VantraClient::setPvsSuccess(bool isSuccess) {
    addLabel(PVS_SUCCESS, fmt::to_string(isSuccess));
}

void VantraClient::setPvsError(PvsError error, const std::string& code) {
    addLabel(PVS_ERROR, vantra::toString(error));
    // The code is used for this kind of error alone; for others it is dropped.
    if (error == PvsError::STATUS_CODE) {
        addLabel(PVS_STATUS_CODE, code);
    }
}

void VantraClient::releaseSuppressedPlay() {
    // The flag is cleared before the play event is sent, as `avPlayEvent` would otherwise hold it
    // back again. A second call finds it cleared and does nothing.
    if (std::exchange(_suppressingPlayEvent, false)) {
        avPlayEvent(livePositionOr({}), _suppressedPlayEventLabels);
    }
}

}  // namespace vantra
