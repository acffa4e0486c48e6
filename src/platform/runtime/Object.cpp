/*
 * Ties deferred work to the life of its owner. Each object shares a small cell, which holds its
 * address, with the `Lifetime`s made from it; disposing or destroying the object nulls the cell,
 * and its tasks then count as inactive. Timers and frame calls go to the run's loop and listeners
 * to their event source, while a `Handle` refers to its task only weakly.
 */
#include "platform/runtime/Object.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/runtime/EventDispatcher.h"
#include "platform/runtime/Run.h"

namespace platform {
namespace {

/// Carries the final class from `make` into the constructor of `Object`, and is null at all other times.
thread_local const std::type_info* expectedType = nullptr;

// Cuts off template arguments before the namespaces, since the last colon may stand inside them:
// `a::Box<b::Item>` gives `Box`. Without a colon `rfind` gives `npos`, and `npos + 1` is 0, which
// keeps the whole name.
std::string className(const std::type_info& type) {
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), &std::free);
    std::string_view name = demangled ? demangled.get() : type.name();
    name = name.substr(0, name.find('<'));
    return std::string(name.substr(name.rfind(':') + 1));
}

}  // namespace

Lifetime::Lifetime(Object& object) : _object(object._self) {}

void Lifetime::run(const std::function<void()>& action) const {
    if (Object* object = get()) {
        // Null for an object that no shared pointer owns; its action then runs without a hold on
        // it.
        const auto held = object->weak_from_this().lock();
        action();
    }
}

Handle& Handle::operator=(Handle&& other) noexcept {
    if (this != &other) {
        cancel();
        _task = std::move(other._task);
    }
    return *this;
}

void Handle::cancel() {
    if (const auto task = _task.lock()) {
        task->end();
    }
}

bool Handle::isActive() const {
    const auto task = _task.lock();
    return task && task->isActive();
}

// Taking the type also clears it, so that a member or later object built without `make` does not
// pass for this class.
Object::Object() : _self(std::make_shared<Object*>(this)), _type(std::exchange(expectedType, nullptr)) {}

Object::~Object() {
    *_self = nullptr;
}

void Object::expect(const std::type_info& type) {
    expectedType = &type;
}

// The cell itself stays, so a `Lifetime` can still look into it. Tasks started after this are
// inactive from birth.
void Object::dispose() {
    *_self = nullptr;
}

std::string Object::toString() const {
    return "[object " + className(_type ? *_type : typeid(*this)) + "]";
}

Handle Object::after(Seconds delay, std::function<void()> action) {
    return loop().addTimer(*this, delay, Loop::Repeat::no, std::move(action));
}

Handle Object::every(Seconds period, std::function<void()> action) {
    return loop().addTimer(*this, period, Loop::Repeat::yes, std::move(action));
}

Handle Object::afterFrames(int frames, std::function<void()> action) {
    return loop().addFrameCall(*this, frames, Loop::Repeat::no, [action = std::move(action)](Seconds) { action(); });
}

Handle Object::everyFrame(std::function<void(Seconds)> action) {
    return loop().addFrameCall(*this, 1, Loop::Repeat::yes, std::move(action));
}

Handle Object::listen(EventDispatcher& source, std::string_view type, Listener listener) {
    return source.subscribe(*this, type, std::move(listener), false);
}

Handle Object::listenOnce(EventDispatcher& source, std::string_view type, Listener listener) {
    return source.subscribe(*this, type, std::move(listener), true);
}

void Object::stopListening(EventDispatcher& source, std::string_view type) {
    source.unsubscribe(*this, type);
}

}  // namespace platform
