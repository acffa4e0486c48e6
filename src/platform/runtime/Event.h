#pragma once

#include <any>
#include <string>
#include <string_view>

namespace platform {

class EventDispatcher;

class Event {
public:
    static constexpr std::string_view COMPLETE = "complete";
    static constexpr std::string_view CLOSE = "close";
    static constexpr std::string_view TRIGGERED = "triggered";

    explicit Event(std::string_view type, bool bubbles = false, std::any data = {})
        : _type(type), _data(std::move(data)), _bubbles(bubbles) {}
    virtual ~Event() = default;

    const std::string& type() const { return _type; }
    bool bubbles() const { return _bubbles; }

    /// The event's data, or null when it carries none of that type.
    template <class T>
    const T* data() const {
        return std::any_cast<T>(&_data);
    }

    /// The event as the subclass that its type stands for.
    template <class E>
    E& as() {
        return dynamic_cast<E&>(*this);
    }

    /// The dispatcher that sent the event, or null when it is not a `T`.
    template <class T = EventDispatcher>
    T* target() const {
        return dynamic_cast<T*>(_target);
    }

    /// No further listener hears the event.
    void stopImmediatePropagation() { _stopped = true; }

    /// Asks the sender not to do what the event announces.
    void preventDefault() { _defaultPrevented = true; }
    bool isDefaultPrevented() const { return _defaultPrevented; }

private:
    friend EventDispatcher;

    std::string _type;
    std::any _data;
    EventDispatcher* _target = nullptr;
    bool _bubbles;
    bool _stopped = false;
    bool _defaultPrevented = false;
};

}  // namespace platform
