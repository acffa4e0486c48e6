/*
 * The setters gather one draft, and request() hands it to a loader made for that request, so
 * several loads can run while the next draft is being built. The time-out lies outside the draft
 * and so outlives both reset() and request().
 */
#include "analytics-client/net/HttpClient.h"

#include "analytics-client/util/VantraDebug.h"
#include "platform/net/Url.h"
#include "platform/runtime/Trace.h"

namespace vantra {

HttpClient& HttpClient::addListener(std::string_view event, platform::Listener listener) {
    _draft.listeners.insert_or_assign(std::string(event), std::move(listener));
    return *this;
}

// Pairs keep the order of the calls: after "a" with "1" and "b" with "2" the text is "a=1&b=2".
HttpClient& HttpClient::addQueryParameter(std::string_view name, std::string_view value) {
    auto& text = _draft.parameters;
    text += (text.empty() ? "" : "&") + platform::percentEncode(name) + "=" + platform::percentEncode(value);
    return *this;
}

HttpClient& HttpClient::setUrl(std::string url) {
    _draft.baseUrl = std::move(url);
    return *this;
}

HttpClient& HttpClient::setMethod(std::string method) {
    _draft.method = std::move(method);
    return *this;
}

HttpClient& HttpClient::setTimeout(std::chrono::milliseconds timeout) {
    _timeout = timeout;
    return *this;
}

HttpClient& HttpClient::reset() {
    _draft = {};
    return *this;
}

std::string HttpClient::url() const {
    return parameters().empty() ? baseUrl() : baseUrl() + "?" + parameters();
}

void HttpClient::request(platform::Object& owner) {
    const bool isGet = _draft.method == "GET";
    platform::HttpRequest request{
        .url = isGet ? url() : baseUrl(), .method = _draft.method, .body = isGet ? "" : parameters()};
    // Reset first, so that not even a report that throws leaves this request's parameters to the next.
    auto listeners = std::exchange(_draft, {}).listeners;

    // Must come before the new loader is added: that one is not loading yet and would be erased as
    // finished.
    std::erase_if(_loaders, [](const auto& loader) { return !loader->isLoading(); });
    const auto loader = _loaders.emplace_back(platform::make<URLLoaderDeluxe>(_timeout));
    // Listening starts before load(), so that no event of the load can be missed.
    for (auto& [event, listener] : listeners) {
        owner.listen(*loader, event, std::move(listener));
    }
    try {
        loader->load(std::move(request));
    } catch (const std::exception& error) {
        // While the debug switch is on this throws out of the handler, and the trace is not
        // reached.
        VantraDebug::reportError(std::string("URLLoader.load error: ") + error.what());
        platform::trace(error.what());
    }
}

}  // namespace vantra
