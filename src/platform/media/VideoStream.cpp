#include "platform/media/VideoStream.h"

#include <array>
#include <nlohmann/json.hpp>

#include "platform/net/Url.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Run.h"
#include "platform/runtime/Worker.h"

namespace platform {
namespace {

/// Pictures that are decoded at a time, and the number waiting below which more are asked for.
constexpr std::size_t BATCH = 2;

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
    std::vector<VideoFrame> frames;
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
        Delivery delivery = decode(file, Seconds{0});
        delivery.description = file->description();
        if (delivery.description.hasSound) {
            delivery.sound = Sound::fromFile(path);
        }
        if (delivery.frames.empty() && delivery.error.empty()) {
            delivery.error = path.string() + " holds no picture";
        }
        return delivery;
    } catch (const std::exception& error) {
        return {.error = error.what()};
    }
}

VideoStream::Delivery VideoStream::decode(const Ref<VideoFile>& file, Seconds notBefore) {
    Delivery delivery{.file = file};
    try {
        while (delivery.file && delivery.frames.size() < BATCH) {
            if (auto frame = file->read(notBefore)) {
                delivery.frames.push_back(std::move(*frame));
            } else {
                delivery.file.reset();
            }
        }
    } catch (const std::exception& error) {
        delivery.error = error.what();
    }
    return delivery;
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
    std::ranges::move(delivery.frames, std::back_inserter(_ahead));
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
    } else if (_ahead.empty() && hasCome(_picture->time + _frameTime, _clock)) {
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
    const auto shown = _picture;
    for (; !_ahead.empty() && hasCome(_ahead.front().time, _clock); _ahead.pop_front()) {
        _picture = std::make_shared<const VideoFrame>(std::move(_ahead.front()));
    }
    if (_picture != shown) {
        dispatch(PICTURE);
    }
}

void VideoStream::decodeAhead() {
    if (_ahead.size() <= BATCH && !_decoding.isActive()) {
        _decoding = runState<VideoWorker>().run(
            *this, [file = _file, now = _clock] { return decode(file, now); },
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
    if (_channel) {
        _channel->stop();
    }
}

}  // namespace platform
