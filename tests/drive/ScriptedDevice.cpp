/*
 * Derives uptime, wall clock and microphone position from one count of frames. `runFrame` moves
 * that count on, mixes the frame's sound and steps the current run, which may call back into the
 * device for input, cues and the time. Input and cues pile up until they are taken, and are then
 * handed over whole.
 */
#include "drive/ScriptedDevice.h"

#include <thread>

#include "platform/media/SoundFeed.h"
#include "platform/runtime/LocalNotifications.h"
#include "platform/runtime/Run.h"
#include "platform/runtime/Text.h"

namespace drive {

using namespace platform;

namespace {

// Whole samples: positions in the sound and `uptime` agree only while the frame rate divides the
// sample rate evenly.
constexpr std::size_t SAMPLES_PER_FRAME = SAMPLE_RATE / FRAMES_PER_SECOND;

/// Records what is asked of it, and delivers nothing.
class ScriptedNotifications : public LocalNotifications {
public:
    void registerForDelivery() override {}
    void cancelAll() override { device().observe("notify-cancel", ""); }

    void schedule(const Notification& notification) override {
        device().observe("notify", std::to_string(notification.id) + " " + std::to_string(notification.delay.count()));
    }
};

}  // namespace

class ScriptedDevice::ScriptedMicrophone : public Microphone {
public:
    // A microphone opened late begins at the present moment and does not hear what came before.
    explicit ScriptedMicrophone(const ScriptedDevice& owner) : _device(owner), _position(owner.samplesSoFar()) {}

    bool read(std::vector<float>& samples) override {
        const auto& sound = _device._microphoneSound;
        const std::size_t end = _device.samplesSoFar();
        // The length to reach, reckoned before the insert changes `samples`. With 1000 samples of
        // sound, a position of 900 and an end of 1100, 100 samples are copied and the resize adds
        // 100 zeros.
        const std::size_t wanted = samples.size() + end - _position;
        if (_position < sound.size()) {
            samples.insert(samples.end(), sound.data() + _position, sound.data() + std::min(end, sound.size()));
        }
        // With no sound at all, scripts are spared the work of listening to silence.
        if (!sound.empty()) {
            samples.resize(wanted);
        }
        _position = end;
        return _device._microphoneAvailable;
    }

private:
    const ScriptedDevice& _device;
    std::size_t _position;
};

ScriptedDevice::ScriptedDevice(Setup setup, Output output) : _setup(std::move(setup)), _output(std::move(output)) {}

void ScriptedDevice::runFrame() {
    Inbox& inbox = loop().inbox();
    inbox.waitForLocalWork();
    keepToRealTime(inbox.isNetworkBusy());
    ++_frame;
    // Stereo, so two values a sample. Zeros leave the frame silent when there is no source.
    _lastSound.assign(2 * SAMPLES_PER_FRAME, 0);
    if (_soundSource != nullptr) {
        _soundSource->mixInto(_lastSound);
    }
    Run::current().step();
    // Local work that the step has begun is finished before the caller looks at the results.
    inbox.waitForLocalWork();
}

void ScriptedDevice::keepToRealTime(bool networkBusy) {
    if (!networkBusy) {
        // Forgotten, so that the next spell on the network is not measured from the end of this
        // one.
        _lastRealFrame.reset();
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    const auto due = _lastRealFrame.value_or(now) + std::chrono::duration_cast<std::chrono::nanoseconds>(FRAME_TIME);
    // Lost time is not made up. With frames of 40 ms and the last one at 0, arriving at 100 stores
    // 100, and the next frame is due at 140, not 80.
    _lastRealFrame = std::max(due, now);
    std::this_thread::sleep_until(due);
}

void ScriptedDevice::setNetwork(Network network) {
    // Setting the same network again sends no signal. When the signal is taken, `network()`
    // already gives the new value.
    if (std::exchange(_network, network) != network) {
        send(input::Signal::networkChanged);
    }
}

Seconds ScriptedDevice::uptime() const {
    return Seconds(static_cast<double>(_frame) / FRAMES_PER_SECOND);
}

WallTime ScriptedDevice::wallClock() const {
    return _setup.start + std::chrono::round<std::chrono::milliseconds>(uptime());
}

std::vector<Input> ScriptedDevice::takeInput() {
    return std::exchange(_input, {});
}

std::unique_ptr<Microphone> ScriptedDevice::openMicrophone() {
    // A sound file goes before both `_microphoneSound` and `_microphoneAvailable`. Without one,
    // null stands for a refused microphone.
    if (!_setup.listen.empty()) {
        return microphoneHearing(_setup.listen, *this);
    }
    return _microphoneAvailable ? std::make_unique<ScriptedMicrophone>(*this) : nullptr;
}

std::shared_ptr<LocalNotifications> ScriptedDevice::openNotifications() {
    return make<ScriptedNotifications>();
}

void ScriptedDevice::hear(int episode, Seconds markTime) {
    _cues.emplace_back(cue::Hear{episode, markTime, uptime()});
}

void ScriptedDevice::status(std::string code, std::string level) {
    _cues.emplace_back(cue::Status{std::move(code), std::move(level)});
}

std::vector<DetectorCue> ScriptedDevice::takeDetectorCues() {
    return std::exchange(_cues, {});
}

void ScriptedDevice::observe(std::string_view kind, std::string_view detail) {
    _output("@" + std::string(kind) + (detail.empty() ? "" : " ") + onOneLine(detail));
}

std::size_t ScriptedDevice::samplesSoFar() const {
    return static_cast<std::size_t>(_frame) * SAMPLES_PER_FRAME;
}

}  // namespace drive
