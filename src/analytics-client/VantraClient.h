#pragma once

#include "analytics-client/interfaces/Vantra.h"
#include "analytics-client/interfaces/VantraDelegateFactory.h"
#include "analytics-client/interfaces/VantraDeviceDataProvider.h"
#include "analytics-client/util/LabelCleanser.h"

namespace vantra {

class LiveBroker;

/// The one object through which an app reports. It checks and cleans what it is given and passes it on to its
/// delegates, one for each measurement service.
///
/// With a "debug" value above 0, the constructor and every report throw what they or a delegate refuse. Otherwise the
/// call just ends there.
class VantraClient final : public Vantra {
public:
    static constexpr char LOGICAL_INTERFACE_VERSION[] = "10.0.0";
    static constexpr char BUILD_VERSION[] = "6.1.0";
    static constexpr char VANTRA_LIB_NAME[] = "vantra_as3";

    /// The factory and the provider are only used during construction; null stands for the default ones.
    VantraClient(const OptionalText& appName, std::optional<ApplicationType> appType,
                 const std::string& startCounterName, Context context, const Config& config,
                 VantraDelegateFactory* delegateFactory = nullptr,
                 const VantraDeviceDataProvider* deviceDataProvider = nullptr);
    ~VantraClient() override;

    static Config getDefaultConfig();

    std::string getAPIVersion() const override { return LOGICAL_INTERFACE_VERSION; }
    std::string getImplementationVersion() const override { return BUILD_VERSION; }
    const OptionalText& getDeviceId() const { return _deviceId; }
    bool pvsEnabled() const { return _pvsEnabled; }
    /// Null unless the current media is live.
    LiveBroker* liveBroker() const { return _liveBroker.get(); }
    const std::shared_ptr<PlayerDelegate>& playerDelegate() const { return _playerDelegate; }

    /// Leaves ASCII letters, digits, ".", "-" and single "_". In debug mode, having to change the name is an error.
    OptionalText cleanAppName(const OptionalText& appName) const;
    /// Cleans every key and value, and drops the labels of which either cleans to nothing.
    Labels sanitizeLabels(const Labels& labels) const;

    /// Ignored while media plays, as is `flushCache`.
    void setCacheMode(VantraCacheMode mode) override;
    std::optional<VantraCacheMode> getCacheMode() const override { return _cacheMode; }
    void flushCache() override;
    void setContentLanguage(const std::string& language) override;
    void setCounterName(const std::string& counterName) override;
    void setCookiePolicy(const std::string& cookiePolicy) override;
    void setLoggedInToQRBId(const OptionalText& hid = {}) override;
    void setLoggedOutOfQRBId() override;
    void addManagedLabel(ManagedLabel label, const std::string& value) override;
    void addLabels(const Labels& labels) override;
    void addLabel(const std::string& key, const std::string& value) override;
    void removeLabels(const Labels& labels) override;
    void removeLabel(const std::string& key) override;
    void setTraceId(const std::string& traceId) override;
    void appForegrounded() override;
    void appBackgrounded() override;
    void viewEvent(const std::string& counterName, const Labels& labels = {}) override;
    /// Until there has been a view or a counter name, the labels must hold a "name".
    void userActionEvent(const std::string& actionType, const std::string& actionName,
                         const Labels& labels = {}) override;
    /// Where that "name" is needed, also leaves its cleaned form in the caller's labels.
    void userActionEvent(const std::string& actionType, const std::string& actionName, Labels& labels);
    void errorEvent(const std::exception& error, const Labels& labels = {}) override;

    void setPlayerName(const std::string& name) override;
    void setPlayerVersion(const std::string& version) override;
    void setPlayerIsPopped(bool isPopped) override;
    void setPlayerWindowState(std::optional<WindowState> windowState) override;
    void setPlayerVolume(int volume) override;
    void setPlayerIsSubtitled(bool isSubtitled) override;
    /// Needs a view or a counter name first. The client works on a clone of the record.
    void setMedia(const std::shared_ptr<Media>& media) override;
    void setMediaLength(Milliseconds length) override;
    void setMediaBitrate(std::int32_t bitrate) override;
    void setMediaCDN(const std::string& cdn) override;
    void setMediaCodec(const std::string& codec) override;
    /// For live media, this and the other AV events report the live broker's position in place of the caller's.
    void avPlayEvent(Milliseconds position, const Labels& labels = {}) override;
    void avPauseEvent(Milliseconds position, const Labels& labels = {}) override;
    void avBufferEvent(Milliseconds position, const Labels& labels = {}) override;
    void avEndEvent(Milliseconds position, const Labels& labels = {}) override;
    void avRewindEvent(Milliseconds position, int rate, const Labels& labels = {}) override;
    void avFastForwardEvent(Milliseconds position, int rate, const Labels& labels = {}) override;
    void avSeekEvent(Milliseconds position, const Labels& labels = {}) override;
    void avUserActionEvent(const std::string& actionType, const std::string& actionName, Milliseconds position,
                           const Labels& labels = {}) override;
    void setPlayerDelegate(const std::shared_ptr<PlayerDelegate>& playerDelegate) override;

    void liveTimestampUpdate(Milliseconds timestamp) override;
    void liveMediaUpdate(const std::shared_ptr<Media>& media, Milliseconds newPosition,
                         Milliseconds previousPosition) override;
    void setPvsSuccess(bool isSuccess) override;
    void setPvsError(PvsError error, const std::string& code) override;
    void releaseSuppressedPlay() override;

private:
    enum class OnError { SAY_NOTHING, TRACE };

    /// What the caller has said about the stream. It outlasts a change of live programme.
    struct StreamFacts {
        std::int32_t bitrate = 0;
        std::string cdn;
        std::string codec;
    };

    /// Runs `action`, and lets its error out only in debug mode.
    template <typename Action>
    void guarded(const Action& action, OnError onError = OnError::SAY_NOTHING) const;

    template <typename Operation, typename... Arguments>
    void passOn(Operation operation, const Arguments&... arguments);

    /// An event that stops playback for a while: pause, buffering, seeking or winding.
    template <typename Operation, typename... Rate>
    void interrupt(Operation operation, Milliseconds position, const Labels& labels, Rate... rate);

    void chooseDeviceId(Config& config, const VantraDeviceDataProvider& provider, Context context);
    void clearMedia();
    void requireMediaOrPlayer() const;
    /// Whether there is media to report on. Throws when there is not even a player.
    bool avEventsEnabled() const;
    bool isLiveAndEnriched() const;
    Milliseconds livePositionOr(Milliseconds position) const;
    void stopLiveBroker();

    bool _debug = false;
    bool _pvsEnabled = false;
    OptionalText _deviceId;
    LabelCleanser _labelCleanser;
    Delegates _consumers;

    std::optional<VantraCacheMode> _cacheMode;
    bool _counterNameSet = false;
    bool _appInForeground = false;

    std::shared_ptr<Media> _media;
    StreamFacts _stream;
    bool _isMediaActive = false;
    std::shared_ptr<PlayerDelegate> _playerDelegate;
    std::shared_ptr<LiveBroker> _liveBroker;
    /// After an interruption of enriched live media, a play waits until the broker has checked what is on air.
    bool _suppressingPlayEvent = false;
    Labels _suppressedPlayEventLabels;
};

}  // namespace vantra
