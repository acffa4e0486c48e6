#pragma once

#include "platform/media/VideoStream.h"
#include "platform/runtime/Run.h"
#include "platform/scene/DisplayObject.h"

namespace platform {

/// Shows a stream's pictures, stretched over its box. Its place is on the native stage.
class VideoView : public Box {
public:
    /// It has begun to show pictures, or pictures of another size.
    static constexpr std::string_view RENDER_STATE = "renderState";

    VideoView() : Box(0, 0) {}

    /// Null shows nothing.
    void attachStream(VideoStream* stream);

protected:
    void paint(const Painter& painter) const override;

private:
    void take(const Texture& picture);

    Handle _watching;
    Texture _texture;
};

/// The device's hardware video layer. A desktop has none; a device that has one says so with `setAvailable`, and may
/// withdraw it at any time.
class VideoLayer : public EventDispatcher, public Singleton<VideoLayer> {
public:
    /// Tells `handler` whether the layer is available: on the next frame, and then at each change.
    void watch(Object& owner, std::function<void(bool)> handler);

    void setAvailable(bool available);

    /// The layer's first plane, which lies behind all else on the native stage.
    Ref<VideoView> plane();

private:
    bool _available = false;
    Ref<VideoView> _plane;
};

}  // namespace platform
