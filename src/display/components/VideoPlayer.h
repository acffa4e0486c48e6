#pragma once

#include "core/Prelude.h"
#include "platform/media/VideoView.h"

namespace qm {

/// Where a 4:3 film goes, in pixels: over the screen's whole width, and so cut at the top and the bottom of a wider
/// screen. A screen of another ratio is logged in the name of `caller`.
Rect filmRectangle(const Object& caller);

/// The address of a film such as "allPlay.mp4": the downloaded one if it is there, else the shipped one; and on a small
/// iOS device its low copy. The file may not exist.
std::string filmUrl(std::string_view fileName);

/// Hides the display list, with every screen and popup and the top bar, for as long as it lives.
class HiddenDisplay {
public:
    HiddenDisplay();
    HiddenDisplay(const HiddenDisplay&) = delete;
    HiddenDisplay& operator=(const HiddenDisplay&) = delete;
    ~HiddenDisplay();

private:
    std::weak_ptr<DisplayObject> _stage;
};

/// Plays local films in front of the display list: on the hardware video layer when there is one, else in a software
/// view. A film is silent while the app's other sounds are. Make it with `make`.
class VideoPlayer : public Object {
public:
    using Callback = std::function<void()>;

    /// `rectangle` is in pixels of the screen. When the screen is resized, the film is fitted to it anew.
    explicit VideoPlayer(Rect rectangle);
    ~VideoPlayer() override;

    /// The first picture is on show.
    void setOnPlayStartCallback(Callback callback) { _onPlayStartCallback = std::move(callback); }
    /// The film has ended or failed; once for each `playVideo`, unless it is stopped first.
    void setOnPlayCompleteCallback(Callback callback) { _onPlayCompleteCallback = std::move(callback); }
    /// A touch has begun while a picture is on show.
    void setOnVideoTouchCallback(Callback callback) { _onVideoTouchCallback = std::move(callback); }

    void playVideo(const std::string& url);
    /// Removes the picture, which stays after the end until this is called.
    void stopVideo();
    void dispose() override;

    /// Whether the end that was reported was a failure.
    bool hasFailed() const { return _hasFailed; }

private:
    void startStream();
    void onStatus(const VideoStatus& status);
    void reportEnd();
    void onScreenInput(const Input& input);
    void chooseOutput();
    Ref<VideoView> adopt(Ref<VideoView> output);
    void applyRectangle();
    void detachOutputs();

    Rect _rectangle;
    std::string _url;
    bool _available = false;
    bool _hardwareVideoInUse = false;
    bool _playCompleted = false;
    bool _hasFailed = false;
    Callback _onPlayStartCallback;
    Callback _onPlayCompleteCallback;
    Callback _onVideoTouchCallback;
    Ref<VideoConnection> _connection;
    Ref<VideoStream> _stream;
    Ref<VideoView> _plane;
    Ref<VideoView> _view;
    Handle _followingVolume;
};

}  // namespace qm
