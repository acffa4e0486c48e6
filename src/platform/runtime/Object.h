#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "platform/runtime/Time.h"

namespace platform {

class Event;
class EventDispatcher;
class Object;

template <class T>
using Ref = std::shared_ptr<T>;

/// A weak reference to an object that also expires when the object is disposed.
class Lifetime {
public:
    /// Implicit, so that an owner is named as `*this`.
    Lifetime(Object& object);

    bool isAlive() const { return get() != nullptr; }
    Object* get() const { return *_object; }

    /// Calls `action` unless the object has gone. An object that was made by `make` is held until it returns.
    void run(const std::function<void()>& action) const;

private:
    std::shared_ptr<Object* const> _object;
};

/// Something that waits on behalf of an owner: a listener, a timer, a tween, a completion.
class Task {
public:
    explicit Task(Lifetime owner) : _owner(std::move(owner)) {}
    virtual ~Task() = default;

    bool isActive() const { return !_ended && _owner.isAlive(); }
    void end() { _ended = true; }
    const Lifetime& owner() const { return _owner; }

private:
    Lifetime _owner;
    bool _ended = false;
};

/// Cancels a task early. Dropping a handle leaves its task running; assigning over it cancels the task.
class Handle {
public:
    Handle() = default;
    explicit Handle(std::weak_ptr<Task> task) : _task(std::move(task)) {}
    Handle(Handle&&) noexcept = default;
    Handle& operator=(Handle&& other) noexcept;

    void cancel();

    /// False from the moment a one-shot task starts to run.
    bool isActive() const;

private:
    std::weak_ptr<Task> _task;
};

/// An event handler, which may or may not want to see the event.
class Listener {
public:
    template <class F>
    requires std::is_invocable_v<F&, Event&> || std::is_invocable_v<F&> Listener(
        F handler) {  // implicit, so that a lambda is passed as it is
        if constexpr (std::is_invocable_v<F&, Event&>) {
            _handler = std::move(handler);
        } else {
            _handler = [handler = std::move(handler)](Event&) mutable { handler(); };
        }
    }

    void operator()(Event& event) const { _handler(event); }

private:
    std::function<void(Event&)> _handler;
};

/// An owner of deferred work. What it starts is dropped when it is disposed or destroyed, so its handlers may
/// capture `this`, also in its constructor. An object that a handler of its own can release must come from `make`;
/// any other may be a plain member or local.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    /// Drops all that the object is waiting for, now and in future.
    virtual void dispose();
    bool isDisposed() const { return *_self == nullptr; }

    /// "[object ClassName]"
    std::string toString() const;

    /// Runs `action` once, on the first later frame at which `delay` has passed.
    Handle after(Seconds delay, std::function<void()> action);
    Handle afterFrames(int frames, std::function<void()> action);
    Handle every(Seconds period, std::function<void()> action);

    /// Runs `action` on each frame from the next on, with the time since the frame before.
    Handle everyFrame(std::function<void(Seconds)> action);

    Handle listen(EventDispatcher& source, std::string_view type, Listener listener);
    Handle listenOnce(EventDispatcher& source, std::string_view type, Listener listener);

    /// Removes every listener of this object for `type` on `source`.
    void stopListening(EventDispatcher& source, std::string_view type);

    /// Wraps a callback that is handed to someone else, so that it does nothing once this object has gone.
    template <class F>
    auto guard(F callback) {
        return [lifetime = Lifetime(*this), callback = std::move(callback)](auto&&... arguments) {
            lifetime.run([&] { callback(std::forward<decltype(arguments)>(arguments)...); });
        };
    }

private:
    friend Lifetime;
    template <class T, class... Arguments>
    friend Ref<T> make(Arguments&&... arguments);

    /// Tells the next object its final class, which `typeid` cannot while its base classes are constructed.
    static void expect(const std::type_info& type);

    std::shared_ptr<Object*> _self;
    const std::type_info* _type;
};

template <class T, class... Arguments>
Ref<T> make(Arguments&&... arguments) {
    if constexpr (std::is_base_of_v<Object, T>) {
        Object::expect(typeid(T));
    }
    return std::make_shared<T>(std::forward<Arguments>(arguments)...);
}

}  // namespace platform
