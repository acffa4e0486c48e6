#pragma once

#include <vector>

#include "analytics-client/delegate/CSAppTag.h"
#include "analytics-client/interfaces/VantraDelegateFactory.h"
#include "analytics-client/interfaces/VantraDeviceDataProvider.h"
#include "platform/measure/StreamingTag.h"

namespace vantra {

/// One of the measurement library's tags is not of the version that the delegate was written for.
class UnsupportedComscoreVersion : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The delegate for the measurement service: page views and user actions go to its application tag, playback to its
/// streaming tag.
class ComScoreDelegate final : public Delegate {
public:
    static constexpr char COMSCORE_APP_TAG_VERSION[] = "3.1505.26";
    static constexpr char COMSCORE_STREAMSENSE_VERSION[] = "4.1505.26";
    static constexpr bool COMSCORE_KEEP_ALIVE = true;

    static Config getDefaultConfig();
    /// The profile that `config` names (else halvery), and that profile's values for whatever `config` lacks.
    static Config getReportingProfileConfig(const Config& config);
    /// With `debug`, throws `std::invalid_argument` in place of returning false.
    static bool validateConfig(const Config& config, bool debug);

    ComScoreDelegate(const Application& application, std::unique_ptr<VantraDeviceDataProvider> deviceDataProvider,
                     std::unique_ptr<platform::StreamingTag> streamingTag, std::unique_ptr<CSAppTag> appTag,
                     Config config);

    /// Brings the orientation and screen-reader labels up to date.
    void addPersistentLabels();
    static void addEventLabel(Labels& labels, const std::string& event);

    void setCacheMode(VantraCacheMode mode) override;
    std::optional<VantraCacheMode> getCacheMode() const override { return _cacheMode; }
    void flushCache() override;
    void setContentLanguage(const std::string& language) override;
    void setCounterName(const std::string& counterName) override;
    void setCookiePolicy(const std::string& cookiePolicy) override;
    void setLoggedInToQRBId(const OptionalText& hid) override;
    void setLoggedOutOfQRBId() override;
    void addManagedLabel(ManagedLabel label, const std::string& value) override;
    void addLabels(const Labels& labels) override;
    void addLabel(const std::string& key, const std::string& value) override;
    void removeLabels(const Labels& labels) override;
    void removeLabel(const std::string& key) override;
    void setTraceId(const std::string& traceId) override;
    void appForegrounded() override;
    void appBackgrounded() override;
    void viewEvent(const std::string& counterName, const Labels& labels) override;
    void userActionEvent(const std::string& actionType, const std::string& actionName, const Labels& labels) override;
    void errorEvent(const std::exception&, const Labels&) override {}

    void setPlayerName(const std::string& name) override;
    void setPlayerVersion(const std::string& version) override;
    void setPlayerIsPopped(bool isPopped) override;
    void setPlayerWindowState(std::optional<WindowState> windowState) override;
    void setPlayerVolume(int volume) override;
    void setPlayerIsSubtitled(bool isSubtitled) override;
    void setPlayerDelegate(const std::shared_ptr<PlayerDelegate>&) override {}
    void setMedia(const std::shared_ptr<Media>& media) override;
    void setMediaLength(Milliseconds length) override;
    void setMediaBitrate(std::int32_t bitrate) override;
    void setMediaCDN(const std::string& cdn) override;
    void setMediaCodec(const std::string& codec) override;
    void avPlayEvent(Milliseconds position, const Labels& labels) override;
    void avPauseEvent(Milliseconds position, const Labels& labels) override;
    void avBufferEvent(Milliseconds position, const Labels& labels) override;
    void avEndEvent(Milliseconds position, const Labels& labels) override;
    void avRewindEvent(Milliseconds position, int rate, const Labels& labels) override;
    void avFastForwardEvent(Milliseconds position, int rate, const Labels& labels) override;
    void avSeekEvent(Milliseconds position, const Labels& labels) override;
    void avUserActionEvent(const std::string& actionType, const std::string& actionName, Milliseconds position,
                           const Labels& labels) override;

    void clearMedia() override;
    void liveMediaUpdate(const std::shared_ptr<Media>& media, Milliseconds newPosition,
                         Milliseconds oldPosition) override;

private:
    using StreamEvent = platform::StreamingTag::Event;

    /// Also sets the labels that go with the choice. None for a host that is not known.
    OptionalText chooseBeaconAddress(const Config& config);
    void checkVersions() const;
    void allowTransmission(CSAppTag::Mode mode);
    static Labels eventLabels(Labels callers, const std::string& event, const Labels& own = {});

    void setClip();
    void requireMedia() const;
    void notify(StreamEvent event, Milliseconds position, const Labels& labels);
    void notifyInactive(StreamEvent event, Milliseconds position, const Labels& labels);

    bool _debug;
    Context _context;
    std::unique_ptr<VantraDeviceDataProvider> _deviceDataProvider;
    std::unique_ptr<platform::StreamingTag> _streamingTag;
    std::unique_ptr<CSAppTag> _appTag;
    std::optional<VantraCacheMode> _cacheMode;
    std::shared_ptr<Media> _media;
    /// The playlist's clips in the order first played, so that a programme that returns keeps its number.
    std::vector<std::string> _clipIds;
};

}  // namespace vantra
