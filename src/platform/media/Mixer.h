#pragma once

#include <mutex>
#include <vector>

#include "platform/media/Sound.h"
#include "platform/runtime/Run.h"

namespace platform {

/// Adds up the playing channels for the loudspeaker, and reports their ends on the loop.
class Mixer : public Object, public Singleton<Mixer>, private SoundSource {
public:
    Mixer();
    ~Mixer() override;

    void add(Ref<SoundChannel> channel);

private:
    void mixInto(std::span<float> samples) override;
    void retireChannels();

    /// Guards the list. Only the loop changes it, so the device's thread never frees anything.
    std::mutex _mutex;
    std::vector<Ref<SoundChannel>> _channels;
};

}  // namespace platform
