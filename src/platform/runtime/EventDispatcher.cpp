#include "platform/runtime/EventDispatcher.h"

namespace platform {

struct EventDispatcher::Subscription : Task {
    Subscription(Object& subscriber, std::string_view eventType, Listener handler, bool onlyOnce)
        : Task(subscriber), type(eventType), listener(std::move(handler)), once(onlyOnce) {}

    std::string type;
    Listener listener;
    bool once;
};

void EventDispatcher::dispose() {
    for (const auto& subscription : std::exchange(_subscriptions, {})) {
        subscription->end();
    }
    Object::dispose();
}

void EventDispatcher::dispatchEvent(Event& event) {
    dispatchAlong(event.bubbles() ? bubblePath() : std::vector<Lifetime>{*this}, event);
}

std::vector<Lifetime> EventDispatcher::bubblePath() {
    std::vector<Lifetime> path;
    for (EventDispatcher* step = this; step != nullptr; step = step->bubbleParent()) {
        path.emplace_back(*step);
    }
    return path;
}

void EventDispatcher::dispatchAlong(const std::vector<Lifetime>& path, Event& event) {
    event._target = static_cast<EventDispatcher*>(path.front().get());
    const auto heldTarget = event._target ? event._target->weak_from_this().lock() : nullptr;
    for (const Lifetime& step : path) {
        step.run([&] { static_cast<EventDispatcher*>(step.get())->notify(event); });
    }
}

void EventDispatcher::notify(Event& event) {
    // A listener may destroy this dispatcher, so nothing of it is touched once the first one has run.
    std::vector<Ref<Subscription>> hearing;
    for (const auto& subscription : _subscriptions) {
        if (subscription->type == event.type()) {
            hearing.push_back(subscription);
        }
    }
    for (const auto& subscription : hearing) {
        if (event._stopped || !subscription->isActive()) {
            continue;
        }
        if (subscription->once) {
            subscription->end();
        }
        subscription->owner().run([&] { subscription->listener(event); });
    }
}

Handle EventDispatcher::subscribe(Object& owner, std::string_view type, Listener listener, bool once) {
    std::erase_if(_subscriptions, [](const auto& subscription) { return !subscription->isActive(); });
    return Handle(_subscriptions.emplace_back(std::make_shared<Subscription>(owner, type, std::move(listener), once)));
}

void EventDispatcher::unsubscribe(const Object& owner, std::string_view type) {
    for (const auto& subscription : _subscriptions) {
        if (subscription->owner().get() == &owner && subscription->type == type) {
            subscription->end();
        }
    }
}

}  // namespace platform
