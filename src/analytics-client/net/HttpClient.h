#pragma once

#include <map>
#include <vector>

#include "analytics-client/net/URLLoaderDeluxe.h"

namespace vantra {

/// Builds one request at a time. Sending hands it to a loader of its own, so the client is at once free for the next.
class HttpClient {
public:
    /// The one handler for an event of `URLLoaderDeluxe`.
    HttpClient& addListener(std::string_view event, platform::Listener listener);
    /// Percent-encodes both.
    HttpClient& addQueryParameter(std::string_view name, std::string_view value);
    /// The base address.
    HttpClient& setUrl(std::string url);
    /// Any method but "GET" sends the parameters as the body.
    HttpClient& setMethod(std::string method);
    HttpClient& setTimeout(std::chrono::milliseconds timeout);
    /// Forgets all but the time-out.
    HttpClient& reset();

    /// The base address with the parameters.
    std::string url() const;
    const std::string& baseUrl() const { return _draft.baseUrl; }
    const std::string& parameters() const { return _draft.parameters; }
    std::chrono::milliseconds timeout() const { return _timeout; }

    /// Sends the request and resets the client. The listeners are called only while `owner` lasts.
    void request(platform::Object& owner);

private:
    struct Draft {
        std::string baseUrl;
        std::string method = "GET";
        std::string parameters;
        std::map<std::string, platform::Listener> listeners;
    };

    Draft _draft;
    std::chrono::milliseconds _timeout = URLLoaderDeluxe::DEFAULT_TIMEOUT;
    std::vector<platform::Ref<URLLoaderDeluxe>> _loaders;
};

}  // namespace vantra
