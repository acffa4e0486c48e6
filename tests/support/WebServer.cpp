#include "support/WebServer.h"

#include <arpa/inet.h>
#include <fmt/core.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <thread>

#include "support/RunCommand.h"

namespace test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view CONFIGURATION = R"(
daemon off;
master_process off;
pid nginx.pid;
events {{}}
http {{
    log_format uri escape=none $request_uri;
    access_log access.log uri;
    log_not_found off;
    large_client_header_buffers 4 64k;
    client_body_temp_path temp; proxy_temp_path temp; fastcgi_temp_path temp; uwsgi_temp_path temp; scgi_temp_path temp;
    server {{
        listen 127.0.0.1:{};
        listen 127.0.0.1:{} ssl;
        ssl_certificate certificate.pem;
        ssl_certificate_key key.pem;
        root root;
        location = /.ready {{ access_log off; return 204; }}
        {}
    }}
}}
)";

sockaddr_in loopback(int port) {
    return {.sin_family = AF_INET,
            .sin_port = htons(static_cast<std::uint16_t>(port)),
            .sin_addr = {htonl(INADDR_LOOPBACK)}};
}

void makeCertificate(const fs::path& certificate, const fs::path& key) {
    runCommand({"openssl", "req", "-x509", "-newkey", "ed25519", "-nodes", "-keyout", key, "-out", certificate, "-days",
                "2", "-subj", "/CN=tests", "-addext", "subjectAltName=IP:127.0.0.1"});
}

}  // namespace

WebServer::ReservedPort::ReservedPort() : _socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address = loopback(0);
    socklen_t size = sizeof address;
    const int on = 1;
    if (::bind(_socket, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
        ::setsockopt(_socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) {
        throw std::runtime_error("no free port");
    }
    _number = ntohs(address.sin_port);
}

WebServer::ReservedPort::~ReservedPort() {
    ::close(_socket);
}

WebServer::WebServer(std::string directives) : _directives(std::move(directives)) {
    fs::create_directory(root());
    makeCertificate(certificate(), _folder / "key.pem");
    start();
}

void WebServer::publish(std::string_view path, std::string_view content) const {
    const fs::path file = root() / fs::path(path).relative_path();
    fs::remove(file);  // it may be a link into the build
    putFile(file, content);
}

std::string WebServer::url(std::string_view path) const {
    return fmt::format("http://127.0.0.1:{}{}", _port.number(), path);
}

std::string WebServer::secureUrl(std::string_view path) const {
    return fmt::format("https://{}{}", secureHost(), path);
}

std::string WebServer::secureHost() const {
    return fmt::format("127.0.0.1:{}", _securePort.number());
}

std::vector<std::string> WebServer::requests() const {
    if (_process && !_stalled) {
        answers();  // nginx logs after it has answered, but before it turns to the next request
    }
    std::vector<std::string> lines;
    std::ifstream log(_folder / "access.log");
    for (std::string line; std::getline(log, line);) {
        lines.push_back(line);
    }
    return lines;
}

int WebServer::requestCount(std::string_view prefix) const {
    return static_cast<int>(
        std::ranges::count_if(requests(), [&](const std::string& request) { return request.starts_with(prefix); }));
}

void WebServer::stop() {
    _process.reset();
    _stalled = false;
}

void WebServer::start() {
    stop();
    const fs::path configuration = _folder / "nginx.conf";
    std::ofstream(configuration) << fmt::format(CONFIGURATION, _port.number(), _securePort.number(), _directives);
    _process.emplace(
        std::vector<std::string>{"/usr/sbin/nginx", "-p", _folder.path(), "-c", configuration, "-e", "stderr"});
    while (!answers()) {
        if (_process->hasEnded()) {
            throw std::runtime_error("nginx did not start: " + _process->errors());
        }
        std::this_thread::yield();
    }
}

void WebServer::restart(std::string directives) {
    _directives = std::move(directives);
    start();
}

void WebServer::stall() {
    _process.value().send(SIGSTOP);
    _stalled = true;
}

bool WebServer::answers() const {
    constexpr std::string_view REQUEST = "GET /.ready HTTP/1.0\r\n\r\n";
    const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopback(_port.number());
    char first = 0;
    const bool answered = ::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                          ::send(client, REQUEST.data(), REQUEST.size(), MSG_NOSIGNAL) > 0 &&
                          ::recv(client, &first, 1, 0) == 1;
    ::close(client);
    return answered;
}

}  // namespace test
