/*
 * Shows a play button above a picture and looks after the video from the press to its release. The
 * player's start hides the display; its end or a touch brings the display back and schedules the
 * release. The player reference doubles as the sign that a video is under way.
 */
#include "display/screens/guide/TvPlayAlongStateTVGuide.h"

#include "core/QMAnalytics.h"
#include "core/QMLogger.h"
#include "core/QMScreenRes.h"

namespace qm {

TvPlayAlongStateTVGuide::TvPlayAlongStateTVGuide(const AssetStore& assets) {
    const Texture play = assets.texture("tv_play_along_btn_play_video");
    _guideButton = add<Button>(play, play);
    _guideButton->alignPivot(HAlign::center, VAlign::bottom);
    _guideButton->setPosition(QMScreenRes::SCREEN_CENTER_X(), QMScreenRes::SCREEN_CENTER_Y());
    listen(*_guideButton, Event::TRIGGERED, [this] { playVideo(); });

    _guideText = add<Image>(assets.texture("tv_play_along_privacy_graphic"));
    _guideText->alignPivot(HAlign::center, VAlign::top);
    _guideText->scaleToWidth(0.75 * QMScreenRes::SCREEN_WIDTH());
    // The button stands on the centre line and the picture hangs from 30 below it, so their gap is
    // 30 whatever their heights.
    _guideText->setPosition(QMScreenRes::SCREEN_CENTER_X(), QMScreenRes::SCREEN_CENTER_Y() + 30);
}

void TvPlayAlongStateTVGuide::show() {
    setTouchable(true);
    slideIn(*_guideButton, _guideButton->width());
    slideIn(*_guideText, _guideText->width());
}

void TvPlayAlongStateTVGuide::hide() {
    setTouchable(false);
    slideOut(*_guideButton, _guideButton->width());
    slideOut(*_guideText, _guideText->width());
}

void TvPlayAlongStateTVGuide::dispose() {
    releasePlayer();
    TvPlayAlongPanel::dispose();
}

void TvPlayAlongStateTVGuide::playVideo() {
    if (_guideVideo) {
        return;
    }
    QMAnalytics::inst().logAction(QMAnalytics::ACTION_PLAY, QMAnalytics::ACTION_TYPE_VIDEO_GUIDE);
    _guideVideo = make<VideoPlayer>(filmRectangle(*this));
    _guideVideo->setOnPlayStartCallback([this] { _hiddenDisplay.emplace(); });
    _guideVideo->setOnPlayCompleteCallback([this] { onVideoComplete(); });
    _guideVideo->setOnVideoTouchCallback([this] { onVideoComplete(); });
    _guideVideo->playVideo(filmUrl("videoGuide.mp4"));
}

void TvPlayAlongStateTVGuide::onVideoComplete() {
    // The film plays on until it is released, so a further touch, or its own end, may follow the first.
    if (_pendingRelease.isActive()) {
        return;
    }
    QMLogger::log(this, "VIDEO COMPLETE!");
    _hiddenDisplay.reset();
    // This runs inside one of the player's own callbacks, so the player is disposed of later, from
    // the timer.
    _pendingRelease = after(0.5s, [this] { releasePlayer(); });
}

void TvPlayAlongStateTVGuide::releasePlayer() {
    // Emptying the field first lets a repeated call find no player, and lets the button start a
    // new video.
    if (const auto player = std::exchange(_guideVideo, nullptr)) {
        player->stopVideo();
        player->dispose();
    }
    // When the panel is disposed of in mid-film, onVideoComplete has not run, so the display is
    // brought back here.
    _hiddenDisplay.reset();
}

}  // namespace qm
