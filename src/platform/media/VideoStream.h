#pragma once

#include <deque>

#include "platform/media/Sound.h"
#include "platform/media/VideoFile.h"
#include "platform/scene/Texture.h"

namespace platform {

/// What a connection or a stream says about itself: the data of their "status" event.
struct VideoStatus {
    static constexpr std::string_view EVENT = "status";

    enum class Code { connected, started, stopped, failed };

    Code code;

    /// As a JSON object.
    std::string toString() const;
};

/// The connection on which streams are opened. There is no server, so it connects at once.
class VideoConnection : public EventDispatcher {
public:
    void connect();
    void close() { _isConnected = false; }
    bool isConnected() const { return _isConnected; }

private:
    bool _isConnected = false;
};

/// Plays one local MP4 file: its sound through the mixer, and its pictures, decoded a little ahead on another thread,
/// to whoever listens. Every `play` ends in the status "stopped" or "failed" unless the stream is disposed first.
class VideoStream : public EventDispatcher {
public:
    /// `picture` has changed.
    static constexpr std::string_view PICTURE = "picture";
    /// Comes before the status "failed". Data: the reason, a `std::string`.
    static constexpr std::string_view ERROR = "error";
    /// These three carry JSON text, a `std::string`.
    static constexpr std::string_view META_DATA = "metaData";
    static constexpr std::string_view XMP_DATA = "xmpData";
    static constexpr std::string_view PLAY_STATUS = "playStatus";

    ~VideoStream() override;

    /// Once for each stream. Nothing is reported before a later frame.
    void play(const std::string& url);

    /// Closes the stream, which reports nothing more.
    void dispose() override;

    void setVolume(double volume);

    /// The picture that is due now; the last one stays after the end. Empty before the start.
    const Texture& picture() const { return _picture; }

private:
    struct Delivery;

    static Delivery open(const std::filesystem::path& path);
    static Delivery decode(const Ref<VideoFile>& file, Seconds notBefore, std::vector<std::uint8_t> spare);

    void start(Delivery opened);
    void receive(Delivery delivery);
    void advance(Seconds frameTime);
    void followSound();
    void showDuePicture();
    void decodeAhead();
    void fail(const std::string& reason);
    void halt();

    /// Null once its last picture has been decoded.
    Ref<VideoFile> _file;
    std::deque<VideoFrame> _ahead;
    Texture _picture;
    Seconds _pictureTime{};
    /// The memory of the picture before, for the decoder to fill again.
    std::vector<std::uint8_t> _spare;
    Ref<SoundChannel> _channel;
    SoundTransform _transform;
    Handle _ticking;
    Handle _decoding;
    Seconds _clock{};
    Seconds _lastSoundPosition{};
    Seconds _frameTime{};
};

}  // namespace platform
