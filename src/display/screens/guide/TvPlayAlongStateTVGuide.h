#pragma once

#include <optional>

#include "display/components/VideoPlayer.h"
#include "display/screens/guide/TvPlayAlongPanel.h"
#include "platform/scene/AssetStore.h"
#include "platform/scene/Button.h"

namespace qm {

/// A button that plays the video guide over the whole screen, above a picture of what the app does with the microphone.
class TvPlayAlongStateTVGuide : public TvPlayAlongPanel {
public:
    explicit TvPlayAlongStateTVGuide(const AssetStore& assets);

    void show() override;
    void hide() override;

    /// Also stops a video that is playing, and brings the display back.
    void dispose() override;

private:
    void playVideo();
    void onVideoComplete();
    void releasePlayer();

    Ref<Button> _guideButton;
    Ref<Image> _guideText;
    /// From the press until half a second after the video's end; presses are ignored meanwhile.
    Ref<VideoPlayer> _guideVideo;
    std::optional<HiddenDisplay> _hiddenDisplay;
    Handle _pendingRelease;
};

}  // namespace qm
