#pragma once

#include "platform/detector/receiver/Fix.h"
#include "platform/runtime/Device.h"
#include "platform/runtime/Worker.h"

namespace platform {

namespace mark {
class Receiver;
}

/// Holds the microphone open from its first frame for as long as it lives, and has the receiver listen to it on a
/// thread of its own. The sound goes nowhere else.
class Ear : public Object {
public:
    struct Handlers {
        /// `heardAt` is the device's uptime at which the fix was true.
        std::function<void(const mark::Fix& fix, Seconds heardAt)> onFix;
        /// The timeline of the fixes so far has plainly gone, as after a seek. A fix may follow at once.
        std::function<void()> onLost;
        /// The peak amplitude of each tenth of a second or so.
        std::function<void(float peak)> onLevel;
        /// The microphone could not be opened, or has gone away. Nothing follows.
        std::function<void()> onDeaf;
    };

    /// The microphone opens on the next frame, and handlers are called from then on.
    explicit Ear(Handlers handlers);

private:
    void poll();
    void decode();

    Handlers _handlers;
    bool _isOpened = false;
    std::unique_ptr<Microphone> _microphone;
    std::vector<float> _waiting;
    /// Touched by the worker alone.
    std::shared_ptr<mark::Receiver> _receiver;
    Worker _worker;
    Handle _polling;
    Handle _decoding;
};

}  // namespace platform
