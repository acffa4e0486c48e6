#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"

namespace qm {

class QWSoundObject;

class QWSoundEvent : public platform::Event {
public:
    /// A sound object has started on a channel.
    static constexpr std::string_view PLAY = "play";
    /// Its last repeat has ended.
    static constexpr std::string_view COMPLETE = "complete";
    static constexpr std::string_view PRE_DESTROY = "preDestroy";
    static constexpr std::string_view DESTROY = "destroy";
    /// Its sound has loaded from an address.
    static constexpr std::string_view LOADED = "loaded";
    /// From the engine, with no sound: a group was added or a sound was played.
    static constexpr std::string_view GROUP_UPDATE = "groupUpdate";

    explicit QWSoundEvent(std::string_view type, QWSoundObject* sound = nullptr, bool bubbles = false)
        : Event(type, bubbles), _sound(sound) {}

    QWSoundObject* sound() const { return _sound; }
    std::string toString() const;

private:
    QWSoundObject* _sound;
};

}  // namespace qm
