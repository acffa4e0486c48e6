#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "platform/runtime/Device.h"
#include "platform/runtime/Loop.h"
#include "platform/runtime/Settings.h"

namespace platform {

/// Where a run finds and keeps its things.
struct Environment {
    /// Read-only: what ships with the app.
    std::filesystem::path applicationFolder;
    std::filesystem::path documentsFolder;
    Settings settings;
};

/// One life of the app, from launch to exit. Every singleton and all class-wide state belongs to the run and ends
/// with it, newest first. There is one run at a time, and only its loop's thread may use it.
class Run {
public:
    Run(Device& device, Environment environment);
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    ~Run();

    static Run& current();

    /// One frame: the device's input, then all that is due. Drawing is the caller's.
    void step();

    Device& device() { return _device; }
    Loop& loop() { return _loop; }
    const Environment& environment() const { return _environment; }

    /// The run's one `T`, made at first use.
    template <class T>
    T& state() {
        const void* key = keyOf<T>();
        if (void* existing = find(key)) {
            return *static_cast<T*>(existing);
        }
        return *static_cast<T*>(create(key, []() -> std::shared_ptr<void> { return make<T>(); }));
    }

    /// True once for each `T`: for the construction that `state` itself has begun.
    template <class T>
    static bool claimConstruction() {
        return claim(keyOf<T>());
    }

private:
    enum class Stage { begun, claimed, made };

    struct Entry {
        Stage stage = Stage::begun;
        std::shared_ptr<void> value;
    };

    template <class T>
    static const void* keyOf() {
        static const char key = 0;
        return &key;
    }

    static bool claim(const void* key);
    void* find(const void* key) const;
    void* create(const void* key, std::shared_ptr<void> (*factory)());

    Device& _device;
    Environment _environment;
    Loop _loop;
    std::unordered_map<const void*, Entry> _states;
    std::vector<const void*> _order;
};

/// Class-wide state: `runState<State>()` in place of a mutable static.
template <class T>
T& runState() {
    return Run::current().state<T>();
}

/// Gives `T` its `inst()`, and refuses any other construction with the class's own message. The constructor of
/// `T` is public, takes no arguments and passes the message on.
template <class T>
class Singleton {
public:
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    static T& inst() { return runState<T>(); }

protected:
    explicit Singleton(const char* refusal = "Singleton use only.") {
        if (!Run::claimConstruction<T>()) {
            throw std::logic_error(refusal);
        }
    }
    ~Singleton() = default;
};

inline Device& device() {
    return Run::current().device();
}

inline Loop& loop() {
    return Run::current().loop();
}

inline const Settings& settings() {
    return Run::current().environment().settings;
}

inline const std::filesystem::path& applicationFolder() {
    return Run::current().environment().applicationFolder;
}

inline const std::filesystem::path& documentsFolder() {
    return Run::current().environment().documentsFolder;
}

/// Drawn evenly from 0 up to, but not including, 1; the same for one seed on every machine.
double randomUnit();

}  // namespace platform
