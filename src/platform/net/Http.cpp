#include "platform/net/Http.h"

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
    std::uint64_t signsOfLife = 0;
    Seconds lastSignOfLife = loop().now();
};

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
    } else if (const std::uint64_t signs = transfer.signsOfLife; signs != call.signsOfLife) {
        call.signsOfLife = signs;
        call.lastSignOfLife = loop().now();
        if (call.request.onProgress) {
            call.owner().run([&] { call.request.onProgress(transfer.bytesReceived, transfer.bytesExpected); });
        }
    } else if (hasCome(call.lastSignOfLife + call.request.stallTimeout, loop().now())) {
        call.complete({.error = "the server has stopped answering"});
    }
}

}  // namespace platform
