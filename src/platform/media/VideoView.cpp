#include "platform/media/VideoView.h"

#include "platform/scene/Stage.h"

namespace platform {
namespace {

constexpr std::string_view AVAILABILITY = "availability";

}  // namespace

void VideoView::attachStream(VideoStream* stream) {
    _watching.cancel();
    _texture = {};
    invalidate();
    if (stream == nullptr) {
        return;
    }
    _watching = listen(*stream, VideoStream::PICTURE, [this, stream] { take(stream->picture()); });
    if (stream->picture()) {
        take(stream->picture());
    }
}

void VideoView::take(const Texture& picture) {
    invalidate();
    if (std::exchange(_texture, picture).page() != picture.page()) {
        dispatch(RENDER_STATE);
    }
}

void VideoView::paint(const Painter& painter) const {
    if (_texture) {
        painter.within({}, 1, BlendMode::none).draw(_texture, _texture.bounds(), box(), WHITE, Smoothing::bilinear);
    }
}

void VideoLayer::watch(Object& owner, std::function<void(bool)> handler) {
    const auto report = [this, handler = std::move(handler)] { handler(_available); };
    owner.afterFrames(1, report);
    owner.listen(*this, AVAILABILITY, report);
}

void VideoLayer::setAvailable(bool available) {
    if (std::exchange(_available, available) != available) {
        dispatch(AVAILABILITY);
    }
}

Ref<VideoView> VideoLayer::plane() {
    if (!_plane) {
        _plane = make<VideoView>();
        NativeStage::inst().addChildAt(_plane, 0);
    }
    return _plane;
}

}  // namespace platform
