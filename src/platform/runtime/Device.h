#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/runtime/Geometry.h"
#include "platform/runtime/Time.h"

namespace platform {

class LocalNotifications;

enum class Network { down, up, mobile };
enum class Pointer { arrow, hand };
enum class Orientation { standard, upsideDown, rotatedLeft, rotatedRight };
enum class TouchPhase { hover, began, moved, ended };

/// What a device says about itself.
struct DeviceFacts {
    std::string os = "Linux";
    std::string manufacturer = "Linux";
    /// Only Android devices report these three.
    std::string brand;
    std::string model;
    std::string osVersion;
    /// The GPU driver's description.
    std::string graphics;
    /// The full screen when the app starts.
    PixelSize screen{1024, 768};
    Orientation orientation = Orientation::rotatedRight;
    double dotsPerInch = 96;
    /// Pixels to a point of the native stage.
    double contentScale = 1;
    bool isPhone = false;
    bool hasScreenReader = false;
    bool hasWatermarkDetector = true;
};

namespace input {

/// The one finger, or the mouse, in pixels of the screen.
struct Touch {
    TouchPhase phase;
    Point position;
};

struct Resize {
    PixelSize size;
};

enum class Signal { activate, deactivate, exitRequested, networkChanged, exposed, contextRestored };

}  // namespace input

using Input = std::variant<input::Touch, input::Resize, Orientation, input::Signal>;

/// Sound goes in and out at this rate, as floats from -1 to 1.
inline constexpr int SAMPLE_RATE = 48000;

/// Something that the loudspeaker plays.
class SoundSource {
public:
    virtual ~SoundSource() = default;

    /// Adds the next stretch of sound to `samples` (stereo, interleaved). It may be called on a thread of the
    /// device's, and is called at the pace of the clock also when there is no loudspeaker.
    virtual void mixInto(std::span<float> samples) = 0;
};

/// An open microphone.
class Microphone {
public:
    virtual ~Microphone() = default;

    /// Appends the mono samples that have come in since the last call. False once the microphone has gone away.
    virtual bool read(std::vector<float>& samples) = 0;
};

/// What a scripted device tells the watermark detector.
namespace cue {

/// In place of decoded sound: the episode is heard from now on, its mark's clock reading `markTime` at `uptime`.
struct Hear {
    int episode;
    Seconds markTime;
    Seconds uptime;
};

struct Silence {};

/// The detector raises this status event.
struct Status {
    std::string code;
    std::string level;
};

}  // namespace cue

using DetectorCue = std::variant<cue::Hear, cue::Silence, cue::Status>;

/// The one door to the world: nothing else reads a clock, seeds a generator or talks to hardware.
class Device {
public:
    virtual ~Device() = default;

    virtual const DeviceFacts& facts() const = 0;

    /// Steady time since the device was opened.
    virtual Seconds uptime() const = 0;
    virtual WallTime wallClock() const = 0;
    virtual std::uint64_t randomSeed() = 0;

    /// What has happened since the last call, oldest first.
    virtual std::vector<Input> takeInput() = 0;

    virtual Network network() const = 0;

    /// The bytes that the app may still write in `folder`.
    virtual std::uint64_t freeSpace(const std::filesystem::path& folder) const = 0;

    virtual void setKeepAwake(bool keepAwake) = 0;
    virtual void setPointer(Pointer pointer) = 0;

    /// Plays `source` from now on; null plays nothing. The source before it is not called after this returns.
    virtual void setSoundSource(SoundSource* source) = 0;

    /// Null when there is none or it is refused.
    virtual std::unique_ptr<Microphone> openMicrophone() = 0;

    /// Null on a device that has no local notifications. They belong to the current run.
    virtual std::shared_ptr<LocalNotifications> openNotifications() = 0;

    /// The cues given since the last call, oldest first.
    virtual std::vector<DetectorCue> takeDetectorCues() { return {}; }

    /// One line of the trace log.
    virtual void writeTrace(std::string_view line) = 0;

    /// Something that no screenshot shows, for a scripted device to record as "@kind detail".
    virtual void observe(std::string_view /*kind*/, std::string_view /*detail*/) {}
};

}  // namespace platform
