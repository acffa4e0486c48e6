#include "platform/net/Transport.h"

#include <curl/curl.h>
#include <fmt/core.h>

#include <list>
#include <utility>

#include "platform/net/Url.h"

namespace platform {
namespace {

constexpr int MAX_REDIRECTS = 5;
constexpr int LONGEST_POLL_MS = 60'000;

/// Why an address is not even tried; empty when it may be.
std::string objectionTo(const std::string& url) {
    const std::string host = hostOf(url);
    if (host.empty()) {
        return "not an http or https address";
    }
    if (host.ends_with(".invalid") || host.ends_with(".invalid.")) {
        return fmt::format("{} is a placeholder, not a host", host);
    }
    return {};
}

void finish(Transfer& transfer, std::string error) {
    transfer.sink = nullptr;
    transfer.response.error = std::move(error);
    transfer.finished = true;
}

}  // namespace

/// A transfer's life on the network thread. It follows redirects itself, so that each address meets the same checks.
class Transport::Connection {
public:
    Connection(CURLM* multi, std::shared_ptr<Transfer> transfer, const std::filesystem::path& caFile)
        : _multi(multi), _transfer(std::move(transfer)) {
        set(CURLOPT_PRIVATE, this);
        set(CURLOPT_PROTOCOLS_STR, "http,https");
        set(CURLOPT_USERAGENT, "Quagmarsh");
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_QUICK_EXIT, 1L);  // a look-up that hangs is left behind, not waited for
        set(CURLOPT_HEADERFUNCTION, &onHeader);
        set(CURLOPT_HEADERDATA, this);
        set(CURLOPT_WRITEFUNCTION, &onBody);
        set(CURLOPT_WRITEDATA, this);
        if (!caFile.empty()) {
            set(CURLOPT_CAINFO, caFile.c_str());  // the system's certificates stay trusted through CURLOPT_CAPATH
        }
        if (_transfer->method != "GET") {
            set(CURLOPT_CUSTOMREQUEST, _transfer->method.c_str());
            set(CURLOPT_POSTFIELDS, _transfer->body.c_str());
        }
        request(_transfer->url);
    }
    ~Connection() { curl_multi_remove_handle(_multi, _easy.get()); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool isOver() const { return _transfer->finished || _transfer->cancelled; }

    void answered(CURLcode result) {
        curl_multi_remove_handle(_multi, _easy.get());
        _transfer->response.status = status();
        _transfer->response.untrusted = result == CURLE_PEER_FAILED_VERIFICATION;
        if (result != CURLE_OK) {
            finish(*_transfer, _bodyError.empty() ? curl_easy_strerror(result) : _bodyError);
        } else if (const char* next = get<char*>(CURLINFO_REDIRECT_URL)) {
            follow(next);
        } else {
            finish(*_transfer, succeeded() ? "" : fmt::format("the server answered {}", status()));
        }
    }

private:
    template <typename Value>
    void set(CURLoption option, Value value) {
        curl_easy_setopt(_easy.get(), option, value);
    }

    template <typename Value>
    Value get(CURLINFO info) const {
        Value value{};
        curl_easy_getinfo(_easy.get(), info, &value);
        return value;
    }

    int status() const { return static_cast<int>(get<long>(CURLINFO_RESPONSE_CODE)); }
    bool succeeded() const { return status() / 100 == 2; }

    void request(const std::string& url) {
        set(CURLOPT_URL, url.c_str());
        set(CURLOPT_PROXY, isLoopback(url) ? "" : nullptr);  // no proxy can reach this machine's own servers
        if (const CURLMcode code = curl_multi_add_handle(_multi, _easy.get()); code != CURLM_OK) {
            finish(*_transfer, curl_multi_strerror(code));
        }
    }

    void follow(const std::string& url) {
        if (const std::string objection = objectionTo(url); !objection.empty()) {
            finish(*_transfer, "redirect refused: " + objection);
        } else if (++_redirects > MAX_REDIRECTS) {
            finish(*_transfer, "too many redirects");
        } else {
            request(url);
        }
    }

    bool take(std::string_view piece) {
        _transfer->bytesArrived += piece.size();
        _bytesTaken += piece.size();
        if (_bytesTaken > _transfer->maxBytes || (succeeded() && announcedSize() > _transfer->maxBytes)) {
            _bodyError = fmt::format("the body is longer than {} bytes", _transfer->maxBytes);
        } else if (succeeded()) {
            keep(piece);
        }
        return _bodyError.empty();
    }

    /// 0 while the server has not said.
    std::uint64_t announcedSize() const {
        const auto size = get<curl_off_t>(CURLINFO_CONTENT_LENGTH_DOWNLOAD_T);
        return size > 0 ? static_cast<std::uint64_t>(size) : 0;
    }

    void keep(std::string_view piece) {
        _transfer->bytesExpected = announcedSize();
        _transfer->bytesReceived += piece.size();
        if (!_transfer->sink) {
            _transfer->response.body += piece;
        } else if (!_transfer->sink(piece)) {
            _bodyError = "the body cannot be stored";
        }
    }

    static std::size_t onHeader(char*, std::size_t, std::size_t size, void* self) {
        static_cast<Connection*>(self)->_transfer->bytesArrived += size;
        return size;
    }

    static std::size_t onBody(char* data, std::size_t, std::size_t size, void* self) {
        return static_cast<Connection*>(self)->take({data, size}) ? size : CURL_WRITEFUNC_ERROR;
    }

    CURLM* _multi;
    std::shared_ptr<Transfer> _transfer;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> _easy{curl_easy_init(), curl_easy_cleanup};
    std::string _bodyError;
    std::uint64_t _bytesTaken = 0;
    int _redirects = 0;
};

Transport::Transport(std::filesystem::path caFile)
    : _caFile(std::move(caFile)), _multi(nullptr, [](void* multi) { curl_multi_cleanup(multi); }) {}

Transport::~Transport() = default;

bool Transport::start(std::shared_ptr<Transfer> transfer) {
    if (std::string objection = objectionTo(transfer->url); !objection.empty()) {
        finish(*transfer, std::move(objection));
        return false;
    }
    if (!_multi) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        _multi.reset(curl_multi_init());
        _thread = std::jthread([this](const std::stop_token& stop) { run(stop); });
    }
    const std::scoped_lock lock(_mutex);
    _waiting.push_back(std::move(transfer));
    curl_multi_wakeup(_multi.get());
    return true;
}

void Transport::cancel(Transfer& transfer) {
    transfer.cancelled = true;
    if (_multi) {
        curl_multi_wakeup(_multi.get());
    }
}

void Transport::run(const std::stop_token& stop) {
    CURLM* multi = _multi.get();
    const std::stop_callback wakeToStop(stop, [multi] { curl_multi_wakeup(multi); });
    const auto takeWaiting = [this] {
        const std::scoped_lock lock(_mutex);
        return std::exchange(_waiting, {});
    };
    std::list<Connection> connections;
    while (!stop.stop_requested()) {
        for (auto& transfer : takeWaiting()) {
            connections.emplace_back(multi, std::move(transfer), _caFile);
        }
        connections.remove_if([](const Connection& connection) { return connection.isOver(); });
        int count = 0;
        curl_multi_perform(multi, &count);
        while (const CURLMsg* message = curl_multi_info_read(multi, &count)) {
            Connection* connection = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &connection);
            connection->answered(message->data.result);
        }
        curl_multi_poll(multi, nullptr, 0, LONGEST_POLL_MS, nullptr);
    }
}

}  // namespace platform
