/*
 * Declares the playback reports that an app makes to the client and the client to its delegates.
 * `Vantra` and `Delegate` both inherit this interface, so a change here reaches the client and its
 * delegates alike. The setters describe the player and the current media; the event methods report
 * what happened and at which position.
 */
#pragma once

#include <memory>

#include "analytics-client/Media.h"
#include "analytics-client/interfaces/PlayerDelegate.h"

namespace vantra {

/// Reports about a player and what it plays.
class AVActions {
public:
    // Lets deletion through a base pointer reach the implementation.
    virtual ~AVActions() = default;

    virtual void setPlayerName(const std::string& name) = 0;
    virtual void setPlayerVersion(const std::string& version) = 0;
    virtual void setPlayerIsPopped(bool isPopped) = 0;
    // May be empty, which is a different input from `WindowState::NORMAL`; an implementation must
    // handle both.
    virtual void setPlayerWindowState(std::optional<WindowState> windowState) = 0;
    /// From 0 to 100.
    virtual void setPlayerVolume(int volume) = 0;
    virtual void setPlayerIsSubtitled(bool isSubtitled) = 0;

    /// Null only forgets the current record.
    virtual void setMedia(const std::shared_ptr<Media>& media) = 0;
    virtual void setMediaLength(Milliseconds length) = 0;
    /// In thousands of bits a second.
    virtual void setMediaBitrate(std::int32_t bitrate) = 0;
    virtual void setMediaCDN(const std::string& cdn) = 0;
    virtual void setMediaCodec(const std::string& codec) = 0;

    // The labels go with this one event; lasting ones are added through
    // `LifecycleActions::addLabels`.
    virtual void avPlayEvent(Milliseconds position, const Labels& labels) = 0;
    virtual void avPauseEvent(Milliseconds position, const Labels& labels) = 0;
    virtual void avBufferEvent(Milliseconds position, const Labels& labels) = 0;
    virtual void avEndEvent(Milliseconds position, const Labels& labels) = 0;
    virtual void avRewindEvent(Milliseconds position, int rate, const Labels& labels) = 0;
    virtual void avFastForwardEvent(Milliseconds position, int rate, const Labels& labels) = 0;
    virtual void avSeekEvent(Milliseconds position, const Labels& labels) = 0;
    // Unlike `LifecycleActions::userActionEvent`, this carries a playback position.
    virtual void avUserActionEvent(const std::string& actionType, const std::string& actionName, Milliseconds position,
                                   const Labels& labels) = 0;

    /// For live media, give the player before the record.
    virtual void setPlayerDelegate(const std::shared_ptr<PlayerDelegate>& playerDelegate) = 0;
};

}  // namespace vantra
