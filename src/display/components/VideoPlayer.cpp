/*
 * Works out where a film goes and which copy to play, then drives it from connection to end.
 * `playVideo` opens a connection, whose `connected` status makes `startStream` build the stream.
 * `chooseOutput` ties that stream to the hardware plane or the software view, and later statuses
 * lead to the callbacks. `_stream` is set only while a film is loaded, and other methods test it
 * to know whether there is anything to show.
 */
#include "display/components/VideoPlayer.h"

#include "core/QMGlobals.h"
#include "core/QMLogger.h"
#include "platform/net/Url.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Text.h"
#include "platform/scene/Stage.h"
#include "sound/QWSoundController.h"

namespace qm {
namespace {

constexpr double FILM_RATIO = 4.0 / 3;
constexpr double RATIO_TOLERANCE = 0.01;

/// The widest iOS screen that gets the low copies, in pixels.
constexpr int LOW_RESOLUTION = 960;

constexpr std::pair<std::string_view, std::string_view> LOGGED_STREAM_EVENTS[] = {
    {VideoStream::META_DATA, "VIDEO META DATA:"},
    {VideoStream::XMP_DATA, "VIDEO XMP DATA:"},
    {VideoStream::PLAY_STATUS, "PLAY STATUS:"},
    {VideoStream::ERROR, "VIDEO ERROR:"},
};

bool hasFilmRatio(PixelSize screen) {
    const double ratio = static_cast<double>(screen.width) / screen.height;
    return ratio >= FILM_RATIO - RATIO_TOLERANCE && ratio <= FILM_RATIO + RATIO_TOLERANCE;
}

Rect fittedTo(PixelSize screen) {
    const double width = screen.width;
    // A screen within the tolerance is filled exactly, so a 1024x770 one gets no 2-pixel strip. On
    // 1920x1080 the height becomes 1440 and y becomes -180, which cuts 180 pixels at the top and
    // at the bottom.
    const double height = hasFilmRatio(screen) ? screen.height : width * 3 / 4;
    return {0, (screen.height - height) / 2, width, height};
}

/// Calls a copy, so that the callback may replace itself.
void call(const VideoPlayer::Callback& callback) {
    if (callback) {
        VideoPlayer::Callback{callback}();
    }
}

}  // namespace

Rect filmRectangle(const Object& caller) {
    const PixelSize screen = NativeStage::inst().size();
    if (!hasFilmRatio(screen)) {
        QMLogger::log(caller, "STAGE IS NOT THE SAME RATIO AS THE VIDEO");
    }
    return fittedTo(screen);
}

std::string filmUrl(std::string_view fileName) {
    std::error_code ignored;
    auto folder = QMGlobals::VIDEO_DIR();
    // With the error code passed in, a lookup that fails counts as "not there" and does not throw.
    if (!std::filesystem::is_regular_file(folder / fileName, ignored)) {
        folder = QMGlobals::LOCAL_DIR() / "video";
    }
    const DeviceFacts& facts = device().facts();
    if (lowerCase(facts.manufacturer).find("ios") != std::string::npos && facts.screen.width <= LOW_RESOLUTION) {
        folder /= "low";
    }
    return fileUrl(folder / fileName);
}

// The stage is held weakly, so this object does not prolong its life.
HiddenDisplay::HiddenDisplay() : _stage(std::static_pointer_cast<DisplayObject>(Stage::inst().shared_from_this())) {
    Stage::inst().setVisible(false);
}

HiddenDisplay::~HiddenDisplay() {
    // At the end of a run the stage may go first.
    if (const auto stage = _stage.lock()) {
        stage->setVisible(true);
    }
}

VideoPlayer::VideoPlayer(Rect rectangle) : _rectangle(rectangle) {
    QMLogger::log(*this, "VIDEO STAGE:", rectangle.x, rectangle.y, rectangle.width, rectangle.height);
    VideoLayer::inst().watch(*this, [this](bool available) {
        _available = available;
        QMLogger::log(*this, "STAGE VIDEO AVAILABLE:", available);
        // Without a stream this does nothing; `_available` then waits for `startStream`, which
        // chooses again.
        chooseOutput();
    });
    listen(application(), Application::SCREEN_INPUT, [this](Event& event) { onScreenInput(*event.data<Input>()); });
}

VideoPlayer::~VideoPlayer() {
    stopVideo();
}

void VideoPlayer::playVideo(const std::string& url) {
    QMLogger::log(*this, "PLAY VIDEO:", url);
    stopVideo();
    // Kept because the stream that plays it is made later, when the connection reports
    // `connected`.
    _url = url;
    _playCompleted = false;
    _hasFailed = false;
    _connection = make<VideoConnection>();
    // Listening starts before `connect`, so that a status sent during that call is not missed.
    listen(*_connection, VideoStatus::EVENT, [this](Event& event) { onStatus(*event.data<VideoStatus>()); });
    _connection->connect();
    QMLogger::log(*this, "NET STREAM CONNECTED:", _connection->isConnected());
}

void VideoPlayer::startStream() {
    _stream = make<VideoStream>();
    listen(*_stream, VideoStatus::EVENT, [this](Event& event) { onStatus(*event.data<VideoStatus>()); });
    for (const auto& [type, tag] : LOGGED_STREAM_EVENTS) {
        listen(*_stream, type,
               [this, tag = tag](Event& event) { QMLogger::log(*this, tag, *event.data<std::string>()); });
    }
    const auto followVolume = [this](Seconds) { _stream->setVolume(QWSoundController::inst().soundGroup().volume()); };
    // Called once by hand, so that the film does not start at another volume before the first
    // frame callback.
    followVolume({});
    _followingVolume = everyFrame(followVolume);
    chooseOutput();
    QMLogger::log(*this, "PLAY VIDEO:", _url);
    _stream->play(_url);
}

void VideoPlayer::stopVideo() {
    // The frame callback uses `_stream` unchecked, so it must end before the stream is given up.
    _followingVolume.cancel();
    // `_stream` is already empty while the old stream is disposed of, so a second call skips this
    // part.
    if (const auto stream = std::exchange(_stream, nullptr)) {
        stream->dispose();
        detachOutputs();
    }
    if (_connection) {
        _connection->close();
    }
}

void VideoPlayer::dispose() {
    stopVideo();
    _plane.reset();
    _view.reset();
    Object::dispose();
}

void VideoPlayer::onStatus(const VideoStatus& status) {
    QMLogger::log(*this, "VIDEO STATUS CHANGED:", status);
    // Once an end has been reported, later statuses are dropped until the next `playVideo`; a
    // failure after the end gives no second callback.
    if (_playCompleted) {
        return;
    }
    switch (status.code) {
        case VideoStatus::Code::connected: startStream(); break;
        case VideoStatus::Code::started:
            QMLogger::log(*this, "THE VIDEO HAS STARTED");
            call(_onPlayStartCallback);
            break;
        case VideoStatus::Code::stopped:
            QMLogger::log(*this, "THE VIDEO HAS ENDED!");
            reportEnd();
            break;
        case VideoStatus::Code::failed:
            QMLogger::log(*this, "VIDEO FAILED!");
            _hasFailed = true;
            // Stopping comes before the report, because the callback may start another film, which
            // a later stop would end.
            stopVideo();
            reportEnd();
            break;
    }
}

void VideoPlayer::reportEnd() {
    // Set before the callback: if that calls `playVideo`, the flag is cleared for the new film and
    // must not be set again afterwards.
    _playCompleted = true;
    call(_onPlayCompleteCallback);
}

void VideoPlayer::onScreenInput(const Input& input) {
    if (const auto* resize = std::get_if<input::Resize>(&input)) {
        // This replaces the rectangle given to the constructor, also for films played later.
        _rectangle = fittedTo(resize->size);
        applyRectangle();
    }
    const auto* touch = std::get_if<input::Touch>(&input);
    if (touch != nullptr && touch->phase == TouchPhase::began && _stream && _stream->picture()) {
        call(_onVideoTouchCallback);
    }
}

void VideoPlayer::chooseOutput() {
    if (!_stream) {
        return;
    }
    QMLogger::log(*this, "TOGGLE VIDEO PLAYER:", _available);
    // This must run before `_hardwareVideoInUse` changes, since that flag tells it which output
    // holds the stream.
    detachOutputs();
    _hardwareVideoInUse = _available;
    // A reference to the member itself, so that an output built below is stored there and used
    // again for later films.
    Ref<VideoView>& output = _hardwareVideoInUse ? _plane : _view;
    if (!output) {
        output = adopt(_hardwareVideoInUse ? VideoLayer::inst().plane() : make<VideoView>());
    }
    applyRectangle();
    output->attachStream(_stream.get());
    if (!_hardwareVideoInUse) {
        NativeStage::inst().addChild(_view);
    }
}

Ref<VideoView> VideoPlayer::adopt(Ref<VideoView> output) {
    listen(*output, VideoView::RENDER_STATE, [this] {
        QMLogger::log(*this, "STAGE VIDEO RENDER");
        applyRectangle();
    });
    return output;
}

void VideoPlayer::applyRectangle() {
    if (const auto& output = _hardwareVideoInUse ? _plane : _view) {
        output->setPosition(_rectangle.x, _rectangle.y);
        output->setSize(_rectangle.width, _rectangle.height);
    }
}

void VideoPlayer::detachOutputs() {
    // A set flag means that `_plane` exists, because `chooseOutput` fills it right after setting
    // the flag.
    if (std::exchange(_hardwareVideoInUse, false)) {
        _plane->attachStream(nullptr);
    } else if (_view) {
        _view->attachStream(nullptr);
        _view->removeFromParent();
    }
}

}  // namespace qm
