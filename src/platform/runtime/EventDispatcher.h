#pragma once

#include <vector>

#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"

namespace platform {

/// Sends events to the objects that `listen` to it, in the order in which they began to. A listener added during a
/// dispatch does not hear that event; one removed during it is not called any more.
class EventDispatcher : public Object {
public:
    void dispose() override;

    void dispatchEvent(Event& event);
    void dispatchEvent(Event&& event) { dispatchEvent(event); }

    /// Sends a plain event that does not bubble.
    void dispatch(std::string_view type, std::any data = {}) { dispatchEvent(Event(type, false, std::move(data))); }

    /// Sends a plain event that goes on to every parent.
    void bubble(std::string_view type, std::any data = {}) { dispatchEvent(Event(type, true, std::move(data))); }

    /// This dispatcher and all that a bubbling event reaches from it, as things stand now.
    std::vector<Lifetime> bubblePath();

    /// Sends an event along a path that was taken earlier, passing over the dispatchers that have gone since.
    static void dispatchAlong(const std::vector<Lifetime>& path, Event& event);

protected:
    virtual EventDispatcher* bubbleParent() const { return nullptr; }

private:
    friend Object;
    struct Subscription;

    Handle subscribe(Object& owner, std::string_view type, Listener listener, bool once);
    void unsubscribe(const Object& owner, std::string_view type);
    void notify(Event& event);

    std::vector<Ref<Subscription>> _subscriptions;
};

}  // namespace platform
