#pragma once

#include "analytics-client/delegate/SpringStreamsWrapper.h"
#include "analytics-client/interfaces/Delegate.h"
#include "analytics-client/live/LivePlayhead.h"

namespace vantra {

/// The delegate for the TV-audience panel. It keeps one sensor stream open while video plays, and answers the sensor's
/// questions about it. Audio, pages and labels mean nothing to it.
class SpringDelegate final : public Delegate, public platform::StreamAdapter {
public:
    static constexpr char STREAM_VALUE_DOWNLOAD[] = "dwn";
    static constexpr char STREAM_VALUE_ONDEMAND[] = "od";
    static constexpr char STREAM_VALUE_LIVE_PREFIX[] = "live/";

    static Config getDefaultConfig();
    static bool validateConfig(const Config& config);

    /// With `debug`, a refused call throws `IllegalOperationError`.
    SpringDelegate(std::unique_ptr<SpringStreamsWrapper> sensor, const Config& config, bool debug = false);

    /// What a stream opened now would tell the sensor.
    Dictionary getAttributes() const;
    /// Null while none is open.
    const platform::AudienceStream* stream() const { return _stream.get(); }

    std::chrono::seconds position() const override;
    std::chrono::seconds duration() const override;
    int width() const override { return 0; }
    int height() const override { return 0; }
    const platform::PlayerMeta& meta() const override { return _meta; }

    void setPlayerName(const std::string& name) override;
    void setPlayerVersion(const std::string& version) override;
    void setPlayerDelegate(const std::shared_ptr<PlayerDelegate>& playerDelegate) override {
        _playerDelegate = playerDelegate;
    }
    void setMedia(const std::shared_ptr<Media>& media) override;
    void setMediaLength(Milliseconds length) override;
    void clearMedia() override;
    void avPlayEvent(Milliseconds, const Labels&) override;
    void avPauseEvent(Milliseconds, const Labels&) override;
    void avEndEvent(Milliseconds, const Labels&) override;
    void avBufferEvent(Milliseconds, const Labels&) override { _playhead.stop(); }
    void avRewindEvent(Milliseconds, int, const Labels&) override { _playhead.stop(); }
    void avFastForwardEvent(Milliseconds, int, const Labels&) override { _playhead.stop(); }
    void avSeekEvent(Milliseconds, const Labels&) override { _playhead.stop(); }
    void setCacheMode(VantraCacheMode mode) override { _cacheMode = mode; }
    std::optional<VantraCacheMode> getCacheMode() const override { return _cacheMode; }
    void setTraceId(const std::string& traceId) override { _traceId = traceId; }
    void appBackgrounded() override;

    // Of no interest to the panel.
    void setPlayerIsPopped(bool) override {}
    void setPlayerWindowState(std::optional<WindowState>) override {}
    void setPlayerVolume(int) override {}
    void setPlayerIsSubtitled(bool) override {}
    void setMediaBitrate(std::int32_t) override {}
    void setMediaCDN(const std::string&) override {}
    void setMediaCodec(const std::string&) override {}
    void avUserActionEvent(const std::string&, const std::string&, Milliseconds, const Labels&) override {}
    void liveMediaUpdate(const std::shared_ptr<Media>&, Milliseconds, Milliseconds) override {}
    void flushCache() override {}
    void setContentLanguage(const std::string&) override {}
    void setCounterName(const std::string&) override {}
    void setCookiePolicy(const std::string&) override {}
    void setLoggedInToQRBId(const OptionalText&) override {}
    void setLoggedOutOfQRBId() override {}
    void addManagedLabel(ManagedLabel, const std::string&) override {}
    void addLabels(const Labels&) override {}
    void addLabel(const std::string&, const std::string&) override {}
    void removeLabels(const Labels&) override {}
    void removeLabel(const std::string&) override {}
    void appForegrounded() override {}
    void viewEvent(const std::string&, const Labels&) override {}
    void userActionEvent(const std::string&, const std::string&, const Labels&) override {}
    void errorEvent(const std::exception&, const Labels&) override {}

private:
    /// Returns `holds`; in debug mode, throws the message when it is false.
    bool require(bool holds, const char* message) const;
    bool isVideo() const { return _media && _media->getAvType() == MediaAvType::VIDEO; }
    bool isLiveVideo() const { return isVideo() && _media->isLive(); }
    OptionalText streamType() const;
    void closeStream();

    bool _debug;
    OptionalText _android_secure_id;
    std::string _traceId;
    SpringMeta _meta;
    std::optional<VantraCacheMode> _cacheMode;
    std::shared_ptr<PlayerDelegate> _playerDelegate;
    std::shared_ptr<Media> _media;
    /// Runs only for live video: the playing time since the record was taken or last paused.
    LivePlayhead _playhead;
    std::unique_ptr<SpringStreamsWrapper> _sensor;
    std::shared_ptr<platform::AudienceStream> _stream;
};

}  // namespace vantra
