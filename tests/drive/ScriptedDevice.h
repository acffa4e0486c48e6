#pragma once

#include <functional>
#include <optional>

#include "platform/runtime/Device.h"

namespace drive {

/// A device whose clock, touches and surroundings are what a script or a test says they are.
class ScriptedDevice : public platform::Device {
public:
    struct Setup {
        platform::DeviceFacts facts{.graphics = "Scripted"};
        /// Noon UTC on 1 December 2026.
        platform::WallTime start{std::chrono::seconds(1'796'126'400)};
        std::uint64_t seed = 1;
        /// A sound file that the microphone hears from the start of the run; empty for none.
        std::filesystem::path listen;
    };

    /// Receives each trace line and each "@" line.
    using Output = std::function<void(std::string_view line)>;

    ScriptedDevice(Setup setup, Output output);

    /// Runs one frame of the current run: waits for its local work, keeps to real time while it is on the
    /// network, moves the clock on and plays a frame's worth of sound.
    void runFrame();

    void send(platform::Input input) { _input.push_back(input); }
    void setNetwork(platform::Network network);
    void setFreeSpace(std::uint64_t bytes) { _freeSpace = bytes; }

    /// What the microphone hears from the start of the run (mono), and silence after it.
    void setMicrophoneSound(std::vector<float> samples) { _microphoneSound = std::move(samples); }
    void setMicrophoneAvailable(bool available) { _microphoneAvailable = available; }

    /// In place of decoded sound: the episode is heard from now on, its mark's clock standing at `markTime`.
    void hear(int episode, platform::Seconds markTime);
    void silence() { _cues.emplace_back(platform::cue::Silence{}); }
    /// The detector raises this status event.
    void status(std::string code, std::string level);

    /// What the loudspeaker played during the last frame (stereo).
    const std::vector<float>& lastSound() const { return _lastSound; }
    platform::Pointer pointer() const { return _pointer; }
    bool isKeptAwake() const { return _keepAwake; }

    const platform::DeviceFacts& facts() const override { return _setup.facts; }
    platform::Seconds uptime() const override;
    platform::WallTime wallClock() const override;
    std::uint64_t randomSeed() override { return _setup.seed; }
    std::vector<platform::Input> takeInput() override;
    platform::Network network() const override { return _network; }
    std::uint64_t freeSpace(const std::filesystem::path& /*folder*/) const override { return _freeSpace; }
    void setKeepAwake(bool keepAwake) override { _keepAwake = keepAwake; }
    void setPointer(platform::Pointer pointer) override { _pointer = pointer; }
    void setSoundSource(platform::SoundSource* source) override { _soundSource = source; }
    std::unique_ptr<platform::Microphone> openMicrophone() override;
    std::shared_ptr<platform::LocalNotifications> openNotifications() override;
    std::vector<platform::DetectorCue> takeDetectorCues() override;
    void writeTrace(std::string_view line) override { _output(line); }
    void observe(std::string_view kind, std::string_view detail) override;

private:
    class ScriptedMicrophone;

    std::size_t samplesSoFar() const;
    void keepToRealTime(bool networkBusy);

    Setup _setup;
    Output _output;
    std::int64_t _frame = 0;
    std::optional<std::chrono::steady_clock::time_point> _lastRealFrame;
    std::vector<platform::Input> _input;
    platform::Network _network = platform::Network::up;
    std::uint64_t _freeSpace = std::uint64_t{64} << 30U;
    platform::Pointer _pointer = platform::Pointer::arrow;
    bool _keepAwake = false;
    platform::SoundSource* _soundSource = nullptr;
    std::vector<float> _lastSound;
    std::vector<float> _microphoneSound;
    bool _microphoneAvailable = true;
    std::vector<platform::DetectorCue> _cues;
};

}  // namespace drive
