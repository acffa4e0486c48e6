#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>

#include "platform/runtime/EventDispatcher.h"

namespace platform {

struct HttpResponse;

/// One download into a file, which starts at once and ends with "complete" or "error". The file is the download's:
/// disposing or destroying the download stops it and deletes the file.
class Download : public EventDispatcher {
public:
    /// Data: the whole percentage, an `int`.
    static constexpr std::string_view PROGRESS = "progress";
    /// Data: the reason, a `std::string`.
    static constexpr std::string_view ERROR = "error";

    /// A body longer than `allowance`, or than the room free for it at the start, fails the download.
    Download(std::string url, std::filesystem::path file,
             std::uint64_t allowance = std::numeric_limits<std::uint64_t>::max());
    ~Download() override;

    void dispose() override;

    /// Whether a download of this run holds that file.
    static bool isTaken(const std::filesystem::path& file);

private:
    void report(std::uint64_t received, std::uint64_t expected);
    void finish(const HttpResponse& response);

    std::filesystem::path _file;
};

}  // namespace platform
