#pragma once

#include "platform/desktop/Audio.h"
#include "platform/desktop/Window.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Device.h"

union SDL_Event;
struct SDL_Cursor;

namespace platform {

/// A Linux desktop as a device. The window is its screen and the mouse its finger. The screen keeps the shape that
/// it starts with, as a phone's does: in a window of another shape it lies in the middle.
class DesktopDevice : public Device {
public:
    struct Setup {
        std::string title;
        PixelSize size;
        bool fullscreen = false;
        /// A sound file to play, and to hear in place of the microphone; empty for none.
        std::filesystem::path listen;
        bool trace = false;
        /// All that the app needs is on this machine, so it does not matter whether there is a network.
        bool alwaysReachable = false;
    };

    /// Throws `std::runtime_error` when there is no display, or the sound file cannot be read.
    explicit DesktopDevice(Setup setup);

    /// Steps and draws the current run, 60 times a second, until the app exits.
    void runUntilExit();

    const DeviceFacts& facts() const override { return _facts; }
    Seconds uptime() const override { return Clock::now() - _opened; }
    WallTime wallClock() const override;
    std::uint64_t randomSeed() override;
    std::vector<Input> takeInput() override;
    Network network() const override;
    std::uint64_t freeSpace(const std::filesystem::path& folder) const override;
    void setKeepAwake(bool keepAwake) override;
    void setPointer(Pointer pointer) override;
    void setSoundSource(SoundSource* source) override { _loudspeaker.setSource(source); }
    std::unique_ptr<Microphone> openMicrophone() override;
    std::shared_ptr<LocalNotifications> openNotifications() override;
    void writeTrace(std::string_view line) override;

private:
    using Clock = std::chrono::steady_clock;

    void translate(const SDL_Event& event, std::vector<Input>& input);
    void translateWindowEvent(int kind, std::vector<Input>& input);
    input::Touch touchAt(TouchPhase phase, int x, int y) const;
    PixelSize screenSize() const;
    Point screenOrigin() const;
    void drawIfChanged();

    Setup _setup;
    Loudspeaker _loudspeaker;
    Window _window;
    Renderer _renderer;
    std::unique_ptr<SDL_Cursor, void (*)(SDL_Cursor*)> _hand;
    DeviceFacts _facts;
    Clock::time_point _opened = Clock::now();
    std::optional<Network> _lastNetwork;
};

}  // namespace platform
