#pragma once

#include <memory>

#include "analytics-client/Media.h"
#include "platform/runtime/Object.h"

namespace vantra {

/// What the live broker and its schedule tell the client. It is an owner, because a schedule request outlives its
/// broker and ends only with the client.
class LiveInterface : public platform::Object {
public:
    /// The live programme time, since the Unix epoch.
    virtual void liveTimestampUpdate(Milliseconds timestamp) = 0;
    /// Another programme is on air, which `media` describes.
    virtual void liveMediaUpdate(const std::shared_ptr<Media>& media, Milliseconds newPosition,
                                 Milliseconds previousPosition) = 0;
    virtual void setPvsSuccess(bool isSuccess) = 0;
    virtual void setPvsError(PvsError error, const std::string& code) = 0;
    /// The same programme is still on air, so a play event that was held back may go.
    virtual void releaseSuppressedPlay() = 0;
};

}  // namespace vantra
