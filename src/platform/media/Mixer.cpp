/*
 * Sums the channels on the device's thread and drops finished ones once a frame on the loop; the
 * mutex keeps the two off the list at the same time.
 */
#include "platform/media/Mixer.h"

#include <algorithm>

namespace platform {

Mixer::Mixer() {
    everyFrame([this](Seconds) { retireChannels(); });
    device().setSoundSource(this);
}

Mixer::~Mixer() {
    // The device calls `mixInto` through this pointer, so it must let go before the members are
    // destroyed.
    device().setSoundSource(nullptr);
}

void Mixer::add(Ref<SoundChannel> channel) {
    const std::scoped_lock lock(_mutex);
    _channels.push_back(std::move(channel));
}

void Mixer::mixInto(std::span<float> samples) {
    const std::scoped_lock lock(_mutex);
    for (const auto& channel : _channels) {
        channel->mixInto(samples);
    }
    // Clamped after the sum, because two channels at 0.7 already make 1.4.
    for (float& sample : samples) {
        sample = std::clamp(sample, -1.0F, 1.0F);
    }
}

void Mixer::retireChannels() {
    std::vector<Ref<SoundChannel>> over;
    {
        const std::scoped_lock lock(_mutex);
        const auto isOver = [](const Ref<SoundChannel>& channel) { return channel->isOver(); };
        std::ranges::copy_if(_channels, std::back_inserter(over), isOver);
        std::erase_if(_channels, isOver);
    }
    // Sent without the lock: a listener that plays another sound comes back to `add`, which takes
    // the same mutex.
    for (const auto& channel : over) {
        if (!channel->_stopped) {
            Loop::protect([&] { channel->dispatch(SoundChannel::SOUND_COMPLETE); });
        }
    }
}

}  // namespace platform
