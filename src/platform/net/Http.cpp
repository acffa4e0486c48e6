#include "platform/net/Http.h"

#include <fmt/core.h>

#include <cmath>
#include <deque>
#include <optional>

#include "platform/net/Transport.h"

namespace platform {

struct Http::Call : Task {
    using Task::Task;

    void complete(const HttpResponse& response) {
        end();
        owner().run([&] { done(response); });
    }

    HttpRequest request;
    Completion done;
    std::shared_ptr<Transfer> transfer = std::make_shared<Transfer>();
    std::optional<Activity> activity;
    std::uint64_t bytesArrived = 0;
    /// The bytes that had arrived by each frame in which more came, back to the last frame before the stall window.
    std::deque<std::pair<Seconds, std::uint64_t>> arrivals{{loop().now(), 0}};
};

namespace {

/// Why the transfer counts as stalled; empty while it does not. Drops the arrivals that no later judgement needs.
std::string stallOf(std::deque<std::pair<Seconds, std::uint64_t>>& arrivals, const HttpRequest& request, Seconds now) {
    const Seconds windowStart = now - request.stallTimeout;
    while (arrivals.size() > 1 && hasCome(arrivals[1].first, windowStart)) {
        arrivals.pop_front();
    }
    if (!hasCome(arrivals.front().first, windowStart)) {
        return {};  // too young to judge, or never judged
    }
    const auto arrived = static_cast<double>(arrivals.back().second - arrivals.front().second);
    if (arrived == 0) {
        return "the server has stopped answering";
    }
    if (arrived < request.slowestRate * request.stallTimeout.count()) {
        return fmt::format("the server has sent {} bytes in {} s", arrived, request.stallTimeout.count());
    }
    return {};
}

}  // namespace

Http::Http() : _transport(std::make_unique<Transport>(settings().get("caFile"))) {}

Http::~Http() = default;

Handle Http::get(Lifetime owner, HttpRequest request, Completion done) {
    const auto call = _calls.emplace_back(std::make_shared<Call>(std::move(owner)));
    call->transfer->url = request.url;
    call->transfer->method = request.method;
    call->transfer->body = request.body;
    call->transfer->maxBytes = request.maxBytes;
    call->transfer->sink = std::exchange(request.sink, {});
    call->request = std::move(request);
    call->done = std::move(done);
    if (_transport->start(call->transfer)) {
        call->activity.emplace(Activity::Kind::network);
    }
    if (!_polling.isActive()) {
        _polling = everyFrame([this](Seconds) { poll(); });
    }
    return Handle(call);
}

void Http::poll() {
    // A copy, so that a request made by a completion waits for the next frame.
    for (const auto& call : std::list(_calls)) {
        Loop::protect([&] { poll(*call); });
        if (!call->isActive()) {
            _transport->cancel(*call->transfer);
            _calls.remove(call);
        }
    }
    if (_calls.empty()) {
        _polling.cancel();
    }
}

void Http::poll(Call& call) {
    const Transfer& transfer = *call.transfer;
    if (!call.isActive()) {
        return;
    }
    if (transfer.finished) {
        call.complete(transfer.response);
        return;
    }
    if (const std::uint64_t arrived = transfer.bytesArrived; arrived != call.bytesArrived) {
        call.bytesArrived = arrived;
        if (std::isfinite(call.request.stallTimeout.count())) {
            call.arrivals.emplace_back(loop().now(), arrived);
        }
        if (call.request.onProgress) {
            call.owner().run([&] { call.request.onProgress(transfer.bytesReceived, transfer.bytesExpected); });
        }
    }
    if (std::string stall = stallOf(call.arrivals, call.request, loop().now()); !stall.empty()) {
        call.complete({.error = std::move(stall)});
    }
}

}  // namespace platform
