#pragma once

#include "platform/runtime/Run.h"
#include "platform/scene/Sprite.h"

namespace platform {

/// The root of something that is drawn, which knows whether it has changed since.
class DisplayRoot : public Sprite {
public:
    /// Whether anything on show has changed since the last call.
    bool takeChanged() { return std::exchange(_changed, false); }

protected:
    void contentChanged() override { _changed = true; }
    bool isStage() const override { return true; }

private:
    bool _changed = true;
};

/// The root of the display list: a space of logical units, stretched over a viewport of the screen. It hands each
/// touch, one at a time, to the object under it; a touch that meets none is the stage's own.
class Stage : public DisplayRoot, public Singleton<Stage> {
public:
    /// The GPU context has been made anew after a loss.
    static constexpr std::string_view CONTEXT_CREATED = "contextCreated";

    Stage();

    /// The stage in logical units.
    const Rect& area() const { return _area; }
    void setStageSize(double width, double height) { change(_area, {0, 0, width, height}); }

    /// The stage in pixels of the screen.
    const Rect& viewport() const { return _viewport; }
    void setViewport(const Rect& viewport) { change(_viewport, viewport); }

    /// From logical units to pixels of the screen.
    Matrix toScreen() const;

    /// While the stage is stopped nothing is drawn and no touch begins; the clock runs on.
    bool isStarted() const { return _started; }
    void start() { change(_started, true); }
    void stop() { _started = false; }

private:
    void handle(const Input& input);
    void handleTouch(const input::Touch& raw);
    void countTap(Point position);
    DisplayObject& objectUnder(Point position);

    Rect _area;
    Rect _viewport;
    bool _started = false;
    /// The object that the touch under way began on, and its parents at that time.
    std::vector<Lifetime> _touched;
    /// Where and when the latest touch began.
    Point _tapPosition;
    Seconds _tapTime{0};
    int _tapCount = 0;
};

enum class RenderQuality { low, medium };

/// "default", "upsideDown", "rotatedLeft" or "rotatedRight"
std::string_view toString(Orientation orientation);

constexpr bool isPortrait(Orientation orientation) {
    return orientation == Orientation::standard || orientation == Orientation::upsideDown;
}

/// The screen itself, in pixels. Its children (a splash, a film) lie in front of the display list and take no
/// touches.
class NativeStage : public DisplayRoot, public Singleton<NativeStage> {
public:
    static constexpr std::string_view RESIZE = "resize";
    /// The device has been turned. Data: the new `Orientation`; `preventDefault` refuses it.
    static constexpr std::string_view ORIENTATION_CHANGE = "orientationChange";

    NativeStage();

    PixelSize size() const { return _size; }

    Orientation orientation() const { return _orientation; }
    void setOrientation(Orientation orientation) { _orientation = orientation; }

    /// While this is off, turning the device changes nothing.
    void setAutoOrients(bool autoOrients) { _autoOrients = autoOrients; }

    /// For a device whose native stage has a renderer of its own; ours draws every quality alike.
    RenderQuality quality() const { return _quality; }
    void setQuality(RenderQuality quality) { change(_quality, quality); }

private:
    void handle(const Input& input);

    PixelSize _size;
    Orientation _orientation;
    bool _autoOrients = true;
    RenderQuality _quality = RenderQuality::medium;
};

/// Whether the screen must be drawn again: something on show has changed since it last was, and the stage runs.
bool takeScreenChanged();

}  // namespace platform
