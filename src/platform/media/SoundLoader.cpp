/*
 * Loads a sound from a file URL or over HTTP and decodes it on a worker. A local file is decoded
 * in place, while a download first goes through a scratch file. Both ways end in `finish`, which
 * traces a failure and calls `done` with the sound or with nothing.
 */
#include "platform/media/SoundLoader.h"

#include "platform/net/Http.h"
#include "platform/net/Url.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Trace.h"
#include "platform/runtime/Worker.h"

namespace platform {
namespace {

// A type of its own, to get its own entry in the run's state.
struct SoundWorker : Worker {};

// Carries either a sound or the reason why there is none.
struct Decoded {
    std::optional<Sound> sound;
    std::string error;
};

Decoded decodeFile(const std::filesystem::path& file) {
    try {
        return {.sound = Sound::fromFile(file)};
    } catch (const std::exception& error) {
        // Turns the exception into a value, which can travel from the worker to `finish`.
        return {.error = error.what()};
    }
}

/// The decoder reads files only. There is one worker, so one `scratch` file serves every download.
Decoded decodeResponse(const HttpResponse& response, const std::filesystem::path& scratch) {
    if (!response.ok()) {
        return {.error = response.error};
    }
    std::error_code error = replaceFile(scratch, response.body);
    Decoded decoded = error ? Decoded{.error = error.message()} : decodeFile(scratch);
    // Removed after a failure too. `error` is reused only to keep this from throwing; its message
    // has been copied by now.
    std::filesystem::remove(scratch, error);
    return decoded;
}

}  // namespace

void loadSound(Object& owner, const std::string& url, SoundLoadContext context,
               std::function<void(std::optional<Sound>)> done) {
    const auto finish = [url, done = std::move(done)](Decoded decoded) {
        if (!decoded.sound) {
            trace("Sound not loaded:", url, decoded.error);
        }
        done(std::move(decoded.sound));
    };
    if (const auto file = pathOfFileUrl(url); !file.empty()) {
        runState<SoundWorker>().run(
            owner, [file] { return decodeFile(file); }, finish);
        return;
    }
    Http::inst().get(owner, {.url = url, .maxBytes = context.maxBytes}, [&owner, finish](const HttpResponse& response) {
        const auto scratch = documentsFolder() / "sound.download";
        // The response is copied into the job, because the reference need not outlast this
        // callback.
        runState<SoundWorker>().run(
            owner, [response, scratch] { return decodeResponse(response, scratch); }, finish);
    });
}

}  // namespace platform
