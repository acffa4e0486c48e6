#pragma once

#include <optional>

#include "platform/net/Http.h"
#include "platform/runtime/EventDispatcher.h"

namespace vantra {

/// Loads an address as text, and gives up when the server shows no sign of life in time. A load that has opened has no
/// time limit. Every load that is not closed ends with one of the last four events.
class URLLoaderDeluxe : public platform::EventDispatcher {
public:
    static constexpr std::string_view OPEN = "open";
    static constexpr std::string_view PROGRESS = "progress";
    /// Data: the status, an `int`.
    static constexpr std::string_view HTTP_STATUS = "httpStatus";
    /// Data: the body, a `std::string`.
    static constexpr std::string_view COMPLETE = "complete";
    /// Also for an HTTP error status.
    static constexpr std::string_view IO_ERROR = "ioError";
    /// The server's certificate is not trusted.
    static constexpr std::string_view SECURITY_ERROR = "securityError";
    static constexpr std::string_view TIMEOUT = "loaderTimeout";

    static constexpr std::chrono::milliseconds DEFAULT_TIMEOUT{10000};

    /// With a request, the load starts at once.
    explicit URLLoaderDeluxe(std::chrono::milliseconds timeLimit = DEFAULT_TIMEOUT,
                             std::optional<platform::HttpRequest> request = {});

    /// Throws `std::invalid_argument` for an address that is not an http or https one.
    void load(platform::HttpRequest request);
    /// No further event comes.
    void close();
    bool isLoading() const { return _load.isActive(); }

    std::chrono::milliseconds timeout;

private:
    void onActivity();
    void onResponse(const platform::HttpResponse& response);

    platform::Handle _load;
    platform::Handle _timer;
};

}  // namespace vantra
