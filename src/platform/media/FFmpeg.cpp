#include "platform/media/FFmpeg.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace platform {

FFmpeg::Libraries FFmpeg::load() {
    const auto open = [](const char* name, int version) {
        // The versions are those of the headers, so the structures are the ones that we were compiled for.
        void* library = ::dlopen((name + std::to_string(version)).c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (library == nullptr) {
            throw std::runtime_error(::dlerror());
        }
        return library;
    };
    return {open("libavformat.so.", LIBAVFORMAT_VERSION_MAJOR), open("libswresample.so.", LIBSWRESAMPLE_VERSION_MAJOR),
            open("libswscale.so.", LIBSWSCALE_VERSION_MAJOR)};
}

void* FFmpeg::find(const char* name) const {
    for (void* library : _libraries) {
        if (void* function = ::dlsym(library, name)) {
            return function;
        }
    }
    throw std::runtime_error(std::string("FFmpeg has no ") + name);
}

const FFmpeg& ffmpeg() {
    static const FFmpeg functions;
    return functions;
}

}  // namespace platform
