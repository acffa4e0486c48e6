#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/net/HttpResponse.h"

namespace platform {

/// One request, shared between the thread that asked for it and the network thread.
struct Transfer {
    std::string url;
    std::string method = "GET";
    std::string body;
    /// A longer body fails the transfer, and so does a server that announces one.
    std::uint64_t maxBytes = 0;
    /// Takes the body piece by piece, on the network thread, and returns whether it could. Without one the body is
    /// gathered in the response.
    std::function<bool(std::string_view)> sink;

    std::atomic<bool> cancelled = false;
    /// Grows by the size of every piece of a header or a body, whatever becomes of it.
    std::atomic<std::uint64_t> bytesArrived = 0;
    std::atomic<std::uint64_t> bytesReceived = 0;
    /// 0 while the server has not said.
    std::atomic<std::uint64_t> bytesExpected = 0;
    std::atomic<bool> finished = false;
    /// The network thread's until `finished`.
    HttpResponse response;
};

/// The network thread: runs any number of transfers at once through libcurl. It speaks http and https only, checks
/// certificates, and never looks up a host that ends in ".invalid". Destroying it waits for no server and no look-up.
class Transport {
public:
    /// `caFile`, unless empty, holds a certificate to trust besides the system's.
    explicit Transport(std::filesystem::path caFile);
    ~Transport();

    /// False when the transfer needed no network to fail, and so has finished already.
    bool start(std::shared_ptr<Transfer> transfer);
    void cancel(Transfer& transfer);

private:
    class Connection;

    void run(const std::stop_token& stop);

    std::filesystem::path _caFile;
    std::unique_ptr<void, void (*)(void*)> _multi;
    std::mutex _mutex;
    std::vector<std::shared_ptr<Transfer>> _waiting;
    std::jthread _thread;
};

}  // namespace platform
