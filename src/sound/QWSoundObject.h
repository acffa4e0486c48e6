#pragma once

#include "sound/QWSoundParams.h"

namespace qm {

class QWSoundGroup;

class IQWSoundObject {
public:
    using Seconds = platform::Seconds;
    using Callback = std::function<void()>;

    virtual ~IQWSoundObject() = default;

    /// Goes on from its position, or from the beginning when forced. Null without a sound.
    virtual platform::Ref<platform::SoundChannel> play(bool forceRestart = false) = 0;
    /// Destroys the object too, unless it is one of manual destroy. No "complete" follows.
    virtual void stop() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    /// Gives the channel the volume that the object, its group and its fade make together.
    virtual void update() = 0;
    virtual void mute() = 0;
    virtual void unmute() = 0;
    /// Ends in `stop`.
    virtual void fadeOut(Seconds time = Seconds{1}, Callback callback = {}, bool autoDestroy = true) = 0;
    virtual void fadeIn(Seconds time = Seconds{1}, Callback callback = {}) = 0;
    virtual void destroy() = 0;
    /// Ignored while the group is muted.
    virtual void setVolume(double value) = 0;
};

/// One sound in play. It never has more than one channel. Make it with `platform::make`.
class QWSoundObject : public platform::EventDispatcher, public IQWSoundObject {
public:
    explicit QWSoundObject(const platform::EmbeddedSound* soundType = nullptr);

    /// Applies the options, and starts the sound unless they say otherwise.
    void initVars(const QWSoundParams& options);

    platform::Ref<platform::SoundChannel> play(bool forceRestart = false) override;
    void stop() override;
    void pause() override;
    void resume() override;
    void update() override;
    void mute() override;
    void unmute() override;
    void fadeOut(Seconds time = Seconds{1}, Callback callback = {}, bool autoDestroy = true) override;
    void fadeIn(Seconds time = Seconds{1}, Callback callback = {}) override;
    void destroy() override;
    void setVolume(double value) override;

    /// The name of the sound type that it plays.
    const std::string& key() const { return _key; }
    void setKey(std::string_view key) { _key = key; }

    QWSoundGroup* group() const { return _group; }
    void setGroup(QWSoundGroup* group) { _group = group; }

    /// Taken only while there is none.
    void setSoundSource(platform::Sound sound);

    /// The object's own volume, which is not limited.
    double volume() const { return _volume; }
    /// Also in a muted group. It undoes what a fade has done so far.
    void setOwnVolume(double value);

    double pan() const { return _pan; }
    void setPan(double pan);

    Seconds position() const { return _channel ? _channel->position() : Seconds{0}; }
    /// Where `resume` will start; none unless the object is paused.
    std::optional<Seconds> pause_position() const { return _pausePosition; }
    /// Zero once the delayed start is scheduled.
    Seconds delay() const { return _delay; }
    Seconds startTime() const { return _startTime; }
    Seconds fadeOutTime() const { return _fadeOut; }
    int loops() const { return _loops; }
    /// Also while it is paused.
    bool isPlaying() const { return _isPlaying; }
    bool isFadingOut() const { return _fadeOutTimer.ticking.isActive(); }
    bool isManualDestroy() const { return _isManualDestroy; }
    bool isManualPlay() const { return _isManualPlay; }

private:
    struct Fade {
        platform::Handle ticking;
        bool isHalted = false;
    };

    platform::SoundTransform transform() const;
    void load(const std::string& url, platform::SoundLoadContext context);
    void start();
    void startChannel(Seconds from);
    void waitOnIdleChannel();
    void stopChannel();
    void onChannelEnd();
    void callOnComplete();
    void startFade(Fade& fade, Seconds time, double from, double to, Callback done);
    void haltFades(bool halted);
    void send(std::string_view type);

    QWSoundGroup* _group = nullptr;
    std::string _key;
    std::optional<platform::Sound> _soundSource;
    platform::Ref<platform::SoundChannel> _channel;
    platform::Handle _channelEnd;
    platform::Handle _delayTimeoutID;
    Seconds _delay{};
    Seconds _startTime{};
    Seconds _fadeInValue{};
    Seconds _fadeOut{};
    std::optional<Seconds> _pausePosition;
    double _volume = 1;
    double _pan = 0;
    double _fadeScale = 1;
    int _loops = 0;
    int _loopsPosition = 0;
    bool _isPlaying = false;
    bool _isManualDestroy = true;
    bool _isManualPlay = false;
    bool _isMute = false;
    bool _isLoading = false;
    bool _isDestroyed = false;
    Fade _fadeInTimer;
    Fade _fadeOutTimer;
    std::optional<QWSoundCallback> _onComplete;
    std::optional<std::vector<std::any>> _onCompleteParams;
};

}  // namespace qm
