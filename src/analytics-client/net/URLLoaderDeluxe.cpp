/*
 * Runs one platform HTTP load against a timer of its own and turns the outcome into events. The
 * timer stops at the first progress or at the response, whichever comes first.
 */
#include "analytics-client/net/URLLoaderDeluxe.h"

#include <limits>

#include "platform/net/Url.h"

namespace vantra {

URLLoaderDeluxe::URLLoaderDeluxe(std::chrono::milliseconds timeLimit, std::optional<platform::HttpRequest> request)
    : timeout(timeLimit) {
    if (request) {
        load(std::move(*request));
    }
}

void URLLoaderDeluxe::load(platform::HttpRequest request) {
    // Drops a load still under way, even if the new address is then refused.
    close();
    if (platform::hostOf(request.url).empty()) {
        throw std::invalid_argument("Not an address: " + request.url);
    }
    // Leaves _timer as the one time limit.
    request.stallTimeout = platform::Seconds(std::numeric_limits<double>::infinity());
    request.onProgress = [this](std::uint64_t, std::uint64_t) { onActivity(); };
    _load =
        platform::Http::inst().get(*this, std::move(request), [this](const auto& response) { onResponse(response); });
    _timer = after(timeout, [this] {
        // Closing first keeps a late response from following TIMEOUT.
        close();
        bubble(TIMEOUT);
    });
}

void URLLoaderDeluxe::close() {
    _timer.cancel();
    _load.cancel();
}

void URLLoaderDeluxe::onActivity() {
    // A timer still running means that nothing has arrived yet, so the first progress gives OPEN
    // and later ones PROGRESS.
    const bool isFirst = _timer.isActive();
    _timer.cancel();
    dispatch(isFirst ? OPEN : PROGRESS);
}

void URLLoaderDeluxe::onResponse(const platform::HttpResponse& response) {
    _timer.cancel();
    if (response.status != 0) {
        dispatch(HTTP_STATUS, response.status);
    }
    if (response.ok()) {
        dispatch(COMPLETE, response.body);
    } else {
        dispatch(response.untrusted ? SECURITY_ERROR : IO_ERROR);
    }
}

}  // namespace vantra
