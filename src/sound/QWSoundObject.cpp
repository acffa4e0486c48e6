/*
 * Plays one sound on a channel, with delay, repeats, pause and fades. initVars takes the options
 * and either starts the sound, loads it first or leaves it for a manual play. From there play
 * opens a channel, whose end leads to a repeat or to the completion callback and event. The
 * audible level is recomputed by transform from the sound's volume, its group and the fade scale,
 * and update pushes it to the current channel. destroy releases everything and can be reached from
 * a stop, a finished fade, a failed load or the engine's completion listener.
 */
#include "sound/QWSoundObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/runtime/Trace.h"
#include "sound/QWSoundEvent.h"
#include "sound/QWSoundGroup.h"

namespace qm {

using namespace platform;

namespace {

constexpr Seconds FADE_STEP = 10ms;

double stepsIn(Seconds time) {
    constexpr double ROUNDING = 1e-6;
    // The small addition makes a quotient such as 2.9999999999 count as 3 steps, not 2.
    return std::floor(time / FADE_STEP + ROUNDING);
}

}  // namespace

QWSoundObject::QWSoundObject(const EmbeddedSound* soundType) {
    if (soundType != nullptr) {
        _soundSource.emplace(*soundType);
    }
}

void QWSoundObject::initVars(const QWSoundParams& options) {
    _fadeInValue = std::max(options.fadeIn, Seconds{0});
    _onComplete = options.onComplete;
    _onCompleteParams = options.onCompleteParams;
    _pan = std::clamp(options.pan, -1.0, 1.0);
    _fadeOut = options.fadeOut;
    _startTime = options.startTime;
    _loops = options.loops == std::numeric_limits<int>::max() ? QWSoundParams::ENDLESS : options.loops;
    _delay = options.delay;
    _isManualDestroy = options.manualDestroy;
    _isManualPlay = options.manualPlay;
    // Avoids setVolume, which ignores the value while the group is muted. It also resets the fade
    // scale to 1, so it must come before start, where a fade-in sets the scale to 0.
    setOwnVolume(options.volume);
    if (!options.url.empty()) {
        load(options.url, options.context);
    } else if (!_isManualPlay) {
        trace(*this, "FADE IN VALUE:", _fadeInValue.count());
        start();
    }
}

void QWSoundObject::load(const std::string& url, SoundLoadContext context) {
    _isLoading = true;
    loadSound(*this, url, context, [this](std::optional<Sound> sound) {
        _isLoading = false;
        if (!sound || _isDestroyed) {
            // It will never play, and so never end.
            destroy();
            return;
        }
        // Assigned directly, because setSoundSource would not replace a source that is already
        // there.
        _soundSource = std::move(sound);
        send(QWSoundEvent::LOADED);
        if (!_isManualPlay) {
            start();
        }
    });
}

void QWSoundObject::start() {
    if (_fadeInValue > Seconds{0}) {
        // Comes before play, so that the channel opens with a fade scale of 0.
        fadeIn(_fadeInValue);
    }
    play();
}

Ref<SoundChannel> QWSoundObject::play(bool forceRestart) {
    if ((_isPlaying && !forceRestart) || _isLoading || _isDestroyed) {
        return _channel;
    }
    if (_delay > Seconds{0}) {
        // The delay is cleared as it is used, so the timed call gets past this branch. A call to
        // play before then starts the sound at once and cancels the timer.
        _delayTimeoutID = after(std::exchange(_delay, Seconds{0}), [this] { play(); });
        // The idle channel gives the caller something to hold, and lets stop work during the
        // delay, as stop does nothing without a channel.
        waitOnIdleChannel();
        return _channel;
    }
    _delayTimeoutID.cancel();
    _isPlaying = true;
    if (_group != nullptr && _group->isPaused()) {
        // A position of 0 makes resume start the sound from its beginning.
        _pausePosition = Seconds{0};
        waitOnIdleChannel();
    } else if (_soundSource) {
        startChannel(forceRestart ? Seconds{0} : position());
    }
    // A listener may release this object.
    auto channel = _channel;
    if (channel) {
        send(QWSoundEvent::PLAY);
    }
    return channel;
}

void QWSoundObject::startChannel(Seconds from) {
    stopChannel();
    _pausePosition.reset();
    // Lets fades go on that a pause had halted.
    haltFades(false);
    _channel = _soundSource->play(from, transform());
    _channelEnd = listenOnce(*_channel, SoundChannel::SOUND_COMPLETE, [this] { onChannelEnd(); });
}

void QWSoundObject::waitOnIdleChannel() {
    stopChannel();
    _channel = make<SoundChannel>();
    update();
}

void QWSoundObject::stopChannel() {
    // Cancelled first, so that a deliberate stop is not taken for the sound's natural end.
    _channelEnd.cancel();
    if (_channel) {
        _channel->stop();
    }
}

void QWSoundObject::onChannelEnd() {
    // Counted from 0, a _loops of 2 gives three passes: the first two ends raise the count to 1
    // and 2, and the third completes.
    if (_loops == QWSoundParams::ENDLESS || _loopsPosition < _loops) {
        ++_loopsPosition;
        play(true);
        return;
    }
    _isPlaying = false;
    // Must come before COMPLETE, on which the engine may destroy this object and so drop the
    // callback.
    callOnComplete();
    send(QWSoundEvent::COMPLETE);
}

void QWSoundObject::callOnComplete() {
    // A copy, since the callback may destroy this object.
    const auto callback = _onComplete;
    if (!callback) {
        return;
    }
    // A callback that expects arguments is not called at all when none were supplied. Too many
    // arguments only cause a warning below, and the call still goes ahead.
    if (!_onCompleteParams && callback->parameterCount() > 0) {
        trace(*this, "WARNING: No argument supplied");
        return;
    }
    auto arguments = _onCompleteParams.value_or(std::vector<std::any>());
    if (callback->parameterCount() < arguments.size()) {
        trace(*this, "WARNING: onComplete function can't accept the number of parameters you want to parse.");
    }
    callback->call(std::move(arguments));
}

void QWSoundObject::stop() {
    if (!_channel) {
        return;
    }
    stopChannel();
    _delayTimeoutID.cancel();
    _pausePosition.reset();
    _isPlaying = false;
    // A sound kept for manual destruction can be played again after a stop.
    if (!_isManualDestroy) {
        destroy();
    }
}

void QWSoundObject::pause() {
    if (!_channel) {
        return;
    }
    haltFades(true);
    stopChannel();
    if (_isPlaying && _soundSource) {
        // At or past the end there is nothing left to resume: with a length of 3 s, a position of
        // 3 s becomes 0. A sound that was not playing gets no position here.
        _pausePosition = position() < _soundSource->length() ? position() : Seconds{0};
    }
}

void QWSoundObject::resume() {
    haltFades(false);
    if (_pausePosition && _soundSource) {
        // Passed by value, since startChannel clears _pausePosition before it uses the time.
        startChannel(*_pausePosition);
    }
}

void QWSoundObject::update() {
    if (_channel) {
        _channel->setTransform(transform());
    }
}

SoundTransform QWSoundObject::transform() const {
    const double groupFactor = _group != nullptr ? _group->volume() : 1;
    // A volume of 0.8 in a group at 0.5, halfway through a fade, gives 0.2. Only the product is
    // clamped, so a volume of 2 in a group at 0.25 gives 0.5.
    const double level = _isMute ? 0 : std::clamp(_volume * groupFactor * _fadeScale, 0.0, 1.0);
    return {static_cast<float>(level), static_cast<float>(_pan)};
}

void QWSoundObject::mute() {
    _isMute = true;
    update();
}

void QWSoundObject::unmute() {
    _isMute = false;
    update();
}

void QWSoundObject::fadeOut(Seconds time, Callback callback, bool autoDestroy) {
    // Replaces the choice made in initVars; stop and the finish step below both go by it.
    _isManualDestroy = !autoDestroy;
    const auto finish = [this, callback = std::move(callback)] {
        if (callback) {
            callback();
        }
        // stop destroys the object itself where that is wanted, but returns early without a
        // channel, hence the second branch.
        if (_channel) {
            stop();
        } else if (!_isManualDestroy) {
            destroy();
        }
    };
    if (time > Seconds{0}) {
        startFade(_fadeOutTimer, time, 1, 0, finish);
    } else {
        _fadeOutTimer = {};
        Lifetime(*this).run(finish);
    }
}

void QWSoundObject::fadeIn(Seconds time, Callback callback) {
    trace(*this, "FADE IN");
    // Set at once, because the first fade step comes only with a later frame.
    _fadeScale = 0;
    startFade(_fadeInTimer, time, 0, 1, std::move(callback));
}

void QWSoundObject::startFade(Fade& fade, Seconds time, double from, double to, Callback done) {
    // At least one step, so that a time under 10 ms does not divide by zero. A fade of 50 ms has 5
    // steps; after 17 ms one is done, progress is 0.2, and a fade from 1 to 0 stands at 0.8.
    const double steps = std::max(1.0, stepsIn(time));
    fade.isHalted = false;
    // The callback refers to the fade after this method returns, so it must be a member of this
    // object and not a local.
    fade.ticking =
        everyFrame([=, this, &fade, done = std::move(done), elapsed = Seconds{0}](Seconds frameTime) mutable {
            // Halted time is not added to elapsed, so the fade goes on from where it stood.
            if (fade.isHalted) {
                return;
            }
            elapsed += frameTime;
            const double progress = std::min(1.0, stepsIn(elapsed) / steps);
            _fadeScale = std::lerp(from, to, progress);
            update();
            if (progress == 1) {
                fade.ticking.cancel();
                if (done) {
                    done();
                }
            }
        });
}

void QWSoundObject::haltFades(bool halted) {
    _fadeInTimer.isHalted = halted;
    _fadeOutTimer.isHalted = halted;
}

void QWSoundObject::destroy() {
    // Marked before the events go out, so a listener that calls destroy again changes nothing.
    if (std::exchange(_isDestroyed, true)) {
        return;
    }
    // The group may be its last holder.
    const auto held = shared_from_this();
    // Listeners still find the key, source and channel in place here; by DESTROY they are gone.
    send(QWSoundEvent::PRE_DESTROY);
    stopChannel();
    if (_group != nullptr) {
        _group->removeSound(*this);
    }
    _delayTimeoutID.cancel();
    _fadeInTimer = {};
    _fadeOutTimer = {};
    _onComplete.reset();
    _onCompleteParams.reset();
    _key.clear();
    _soundSource.reset();
    _channel.reset();
    _pausePosition.reset();
    _isPlaying = false;
    send(QWSoundEvent::DESTROY);
}

void QWSoundObject::setVolume(double value) {
    // While the group is muted the new value is dropped, not kept for later.
    if (_group == nullptr || !_group->isMute()) {
        setOwnVolume(value);
    }
}

void QWSoundObject::setOwnVolume(double value) {
    _volume = value;
    // Ends the effect of an earlier fade on the level; a fade that is still running sets the scale
    // again at its next step.
    _fadeScale = 1;
    update();
}

void QWSoundObject::setPan(double pan) {
    _pan = pan;
    update();
}

void QWSoundObject::setSoundSource(Sound sound) {
    if (!_soundSource) {
        _soundSource = std::move(sound);
    }
}

void QWSoundObject::send(std::string_view type) {
    Lifetime(*this).run([&] { dispatchEvent(QWSoundEvent(type, this)); });
}

}  // namespace qm
