#include "platform/media/VideoStream.h"

#include <array>
#include <nlohmann/json.hpp>

#include "platform/net/Url.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Run.h"
#include "platform/runtime/Worker.h"

namespace platform {
namespace {

/// The most pictures that wait for their time, the one being decoded included.
constexpr std::size_t READ_AHEAD = 2;

/// Sound leaves the mixer in blocks, so its position wavers by less than this.
constexpr Seconds SYNC_TOLERANCE = 60ms;

/// The run's own, so that closing a stream never waits for a decoder.
struct VideoWorker : Worker {};

std::string metaData(const VideoFile::Description& film) {
    return jsonText({{"width", film.size.width},
                     {"height", film.size.height},
                     {"duration", film.duration.count()},
                     {"frameRate", std::round(1s / film.frameTime)}});
}

}  // namespace

/// What the worker hands to the loop.
struct VideoStream::Delivery {
    /// Null when there is no more to decode.
    Ref<VideoFile> file;
    std::optional<VideoFrame> frame;
    std::string error;
    /// These two come with the first delivery only.
    VideoFile::Description description;
    Sound sound;
};

std::string VideoStatus::toString() const {
    constexpr std::array NAMES = {"connected", "started", "stopped", "failed"};
    return jsonText(
        {{"code", NAMES.at(static_cast<std::size_t>(code))}, {"level", code == Code::failed ? "error" : "status"}});
}

void VideoConnection::connect() {
    _isConnected = true;
    dispatch(VideoStatus::EVENT, VideoStatus{VideoStatus::Code::connected});
}

VideoStream::~VideoStream() {
    halt();
}

void VideoStream::play(const std::string& url) {
    _decoding = runState<VideoWorker>().run(
        *this, [path = pathOfFileUrl(url)] { return open(path); },
        [this](Delivery opened) { start(std::move(opened)); });
}

void VideoStream::dispose() {
    halt();
    EventDispatcher::dispose();
}

void VideoStream::setVolume(double volume) {
    _transform.volume = static_cast<float>(volume);
    if (_channel) {
        _channel->setTransform(_transform);
    }
}

VideoStream::Delivery VideoStream::open(const std::filesystem::path& path) {
    try {
        const auto file = std::make_shared<VideoFile>(path);
        Delivery delivery = decode(file, Seconds{0}, {});
        delivery.description = file->description();
        if (delivery.description.hasSound) {
            delivery.sound = Sound::fromFile(path);
        }
        if (!delivery.frame && delivery.error.empty()) {
            delivery.error = path.string() + " holds no picture";
        }
        return delivery;
    } catch (const std::exception& error) {
        return {.error = error.what()};
    }
}

VideoStream::Delivery VideoStream::decode(const Ref<VideoFile>& file, Seconds notBefore,
                                          std::vector<std::uint8_t> spare) {
    try {
        auto frame = file->read(notBefore, std::move(spare));
        return {.file = frame ? file : nullptr, .frame = std::move(frame)};
    } catch (const std::exception& error) {
        return {.error = error.what()};
    }
}

void VideoStream::start(Delivery opened) {
    if (!opened.error.empty()) {
        fail(opened.error);
        return;
    }
    const VideoFile::Description film = opened.description;
    _frameTime = film.frameTime;
    _channel = opened.sound.play({}, _transform);
    _ticking = everyFrame([this](Seconds frameTime) { advance(frameTime); });
    receive(std::move(opened));
    // The first picture is there from the start, whatever time it carries.
    _ahead.front().time = Seconds{0};
    showDuePicture();

    dispatch(META_DATA, metaData(film));
    if (!film.xmp.empty()) {
        dispatch(XMP_DATA, jsonText({{"data", film.xmp}}));
    }
    dispatch(VideoStatus::EVENT, VideoStatus{VideoStatus::Code::started});
}

void VideoStream::receive(Delivery delivery) {
    if (!delivery.error.empty()) {
        fail(delivery.error);
        return;
    }
    _file = std::move(delivery.file);
    if (delivery.frame) {
        _ahead.push_back(std::move(*delivery.frame));
    }
}

void VideoStream::advance(Seconds frameTime) {
    _clock += frameTime;
    followSound();
    showDuePicture();
    if (isDisposed()) {
        return;
    }
    if (_file) {
        decodeAhead();
    } else if (_ahead.empty() && hasCome(_pictureTime + _frameTime, _clock)) {
        halt();
        dispatch(PLAY_STATUS, jsonText({{"code", "complete"}, {"level", "status"}}));
        dispatch(VideoStatus::EVENT, VideoStatus{VideoStatus::Code::stopped});
    }
}

void VideoStream::followSound() {
    // Only a sound that moves sets the pace: one that has ended or stalled must not hold the film up.
    const Seconds position = _channel->position();
    const bool hasMoved = position != std::exchange(_lastSoundPosition, position);
    if (hasMoved && std::chrono::abs(position - _clock) > SYNC_TOLERANCE) {
        _clock = position;
    }
}

void VideoStream::showDuePicture() {
    std::optional<VideoFrame> due;
    for (; !_ahead.empty() && hasCome(_ahead.front().time, _clock); _ahead.pop_front()) {
        due = std::move(_ahead.front());
    }
    if (!due) {
        return;
    }
    _pictureTime = due->time;
    if (_picture && _picture.page()->size() == due->size) {
        _spare = _picture.page()->update(std::move(due->pixels));
    } else {
        _picture = Texture(std::make_shared<TexturePage>(Bitmap{due->size, std::move(due->pixels)}));
    }
    dispatch(PICTURE);
}

void VideoStream::decodeAhead() {
    if (_ahead.size() < READ_AHEAD && !_decoding.isActive()) {
        _decoding = runState<VideoWorker>().run(
            *this,
            [file = _file, now = _clock, spare = std::exchange(_spare, {})]() mutable {
                return decode(file, now, std::move(spare));
            },
            [this](Delivery delivery) { receive(std::move(delivery)); });
    }
}

void VideoStream::fail(const std::string& reason) {
    halt();
    dispatch(ERROR, reason);
    dispatch(VideoStatus::EVENT, VideoStatus{VideoStatus::Code::failed});
}

void VideoStream::halt() {
    _ticking.cancel();
    _decoding.cancel();
    _file.reset();
    _ahead.clear();
    _spare = std::vector<std::uint8_t>();
    if (_channel) {
        _channel->stop();
    }
}

}  // namespace platform
