#pragma once

#include <any>
#include <optional>
#include <vector>

#include "platform/media/SoundLoader.h"

namespace qm {

class QWSoundObject;

/// A completion callback of any number of `std::any` parameters, which knows how many it takes.
class QWSoundCallback {
public:
    template <class F>
    requires requires(F callback) { std::function(callback); }
    QWSoundCallback(F callback) {  // implicit, so that a lambda is passed as it is
        take(std::function(std::move(callback)));
    }

    std::size_t parameterCount() const { return _parameterCount; }

    /// Arguments too many are dropped; those too few are empty.
    void call(std::vector<std::any> arguments) const {
        arguments.resize(_parameterCount);
        _call(arguments);
    }

private:
    template <class... Parameters>
    void take(std::function<void(Parameters...)> callback) {
        _parameterCount = sizeof...(Parameters);
        _call = [callback = std::move(callback)](const std::vector<std::any>& arguments) {
            [&]<std::size_t... INDEX>(std::index_sequence<INDEX...>) {
                callback(arguments[INDEX]...);
            }
            (std::index_sequence_for<Parameters...>());
        };
    }

    std::size_t _parameterCount = 0;
    std::function<void(const std::vector<std::any>&)> _call;
};

/// How to play a sound.
struct QWSoundParams {
    static constexpr int ENDLESS = -1;

    std::string group = "sounds";
    double volume = 1;
    /// Repeats after the first play; `ENDLESS` and the largest int repeat without end.
    int loops = 0;
    platform::Seconds fadeIn{};
    /// Kept on the object for its user, like `startTime`: the engine acts on neither.
    platform::Seconds fadeOut{};
    platform::Seconds delay{};
    platform::Seconds startTime{};
    double pan = 0;
    std::optional<QWSoundCallback> onComplete;
    std::optional<std::vector<std::any>> onCompleteParams;
    /// The object waits for `play`.
    bool manualPlay = false;
    /// The object outlives its end and its stop.
    bool manualDestroy = false;
    /// Unless empty, the sound is loaded from here.
    std::string url;
    platform::SoundLoadContext context;
    /// Makes the sound object, in place of a plain `QWSoundObject`.
    std::function<platform::Ref<QWSoundObject>()> typeCast;
};

}  // namespace qm
