#pragma once

#include <list>

#include "platform/net/HttpResponse.h"
#include "platform/runtime/Run.h"

namespace platform {

class Transport;

struct HttpRequest {
    std::string url;
    std::string method = "GET";
    /// Form data, for any method but GET.
    std::string body;
    /// The request fails as stalled when less than `slowestRate` × `stallTimeout` has arrived, headers included, over
    /// the last `stallTimeout`: a server that trickles holds it up no longer than one that says nothing at all.
    Seconds stallTimeout = 15s;
    /// In bytes a second. No real connection stays below it for long.
    double slowestRate = 1024;
    /// A longer body fails the request.
    std::uint64_t maxBytes = 4 * 1024 * 1024;
    /// Takes the body piece by piece, in place of the response, on the network thread. False fails the request.
    std::function<bool(std::string_view)> sink;
    /// On each frame in which something has arrived. `expected` is 0 while the server has not said.
    std::function<void(std::uint64_t received, std::uint64_t expected)> onProgress;
};

/// Requests over HTTP and HTTPS. Certificates are checked against the system's and the setting `caFile`, and a
/// host that ends in ".invalid" fails without a look-up. The end of the run abandons whatever is under way.
class Http : public Object, public Singleton<Http> {
public:
    using Completion = std::function<void(const HttpResponse&)>;

    Http();
    ~Http() override;

    /// Calls `done` once, on a later frame. When `owner` goes or the handle is cancelled, the request is abandoned
    /// and nothing is called.
    Handle get(Lifetime owner, HttpRequest request, Completion done);

private:
    struct Call;

    void poll();
    void poll(Call& call);

    std::unique_ptr<Transport> _transport;
    std::list<Ref<Call>> _calls;
    Handle _polling;
};

}  // namespace platform
