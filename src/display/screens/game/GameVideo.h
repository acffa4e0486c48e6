#pragma once

#include "display/components/VideoPlayer.h"
#include "display/screens/game/IGameComponent.h"

namespace qm {

/// The game screen's films, which take the whole screen while the display list is hidden. It sends "complete" when a
/// film has ended or failed. Make it with `make`.
class GameVideo : public EventDispatcher, public IGameComponent {
public:
    static constexpr std::string_view VIDEO_ALL_PLAY = "videoallplay";
    static constexpr std::string_view VIDEO_SINGLE_PLAY = "videosingleplay";
    static constexpr std::string_view VIDEO_LOOSER = "videolooser";

    GameVideo();

    /// The id of the timed event that names the next film.
    void setID(std::string_view id);

    void show(GameState state = GameState::NONE) override;

    /// Half a second later the display comes back and the film stops, unless another has been shown by then.
    void hide() override;

    /// A film that is playing plays to its end first, even if nobody holds the panel any more.
    void dispose() override;

private:
    std::string fileName() const;
    void onVideoStart();
    void onVideoComplete();
    void putAway();

    Ref<VideoPlayer> _videoPlayer;
    std::string _videoID;
    std::optional<HiddenDisplay> _hiddenDisplay;
    Handle _hideStep;
    Handle _lastResort;
    bool _isPlaying = false;
    bool _destroyOnComplete = false;
};

}  // namespace qm
