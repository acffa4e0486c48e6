#include "platform/net/Download.h"

#include <algorithm>
#include <fstream>
#include <map>

#include "platform/net/Http.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

struct Holders {
    std::map<fs::path, Lifetime> byFile;
};

}  // namespace

Download::Download(std::string url, fs::path file, std::uint64_t allowance) : _file(std::move(file)) {
    runState<Holders>().byFile.insert_or_assign(_file, Lifetime(*this));
    // Opened here, and as a new file, so that an abandoned transfer can neither bring it back nor write into it.
    const auto stream = std::make_shared<std::ofstream>();
    std::error_code seenOnWriting;
    fs::create_directories(_file.parent_path(), seenOnWriting);
    fs::remove(_file, seenOnWriting);
    stream->open(_file, std::ios::binary);
    Http::inst().get(*this,
                     {.url = std::move(url),
                      .maxBytes = std::min(allowance, device().freeSpace(_file.parent_path())),
                      .sink = [stream](std::string_view piece) { return (*stream << piece << std::flush).good(); },
                      .onProgress = std::bind_front(&Download::report, this)},
                     std::bind_front(&Download::finish, this));
}

Download::~Download() {
    Download::dispose();
}

void Download::dispose() {
    if (!isDisposed()) {
        std::error_code ignored;
        fs::remove(_file, ignored);
        EventDispatcher::dispose();
    }
}

bool Download::isTaken(const fs::path& file) {
    const auto& holders = runState<Holders>().byFile;
    const auto holder = holders.find(file);
    return holder != holders.end() && holder->second.isAlive();
}

void Download::report(std::uint64_t received, std::uint64_t expected) {
    if (expected > 0) {
        dispatch(PROGRESS, static_cast<int>(std::min(received, expected) * 100 / expected));
    }
}

void Download::finish(const HttpResponse& response) {
    if (response.ok()) {
        dispatch(Event::COMPLETE);
    } else {
        dispatch(ERROR, response.error);
    }
}

}  // namespace platform
