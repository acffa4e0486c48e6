#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/Process.h"

namespace test {

/// A real nginx on two free loopback ports, one for HTTP and one for HTTPS. It serves root(), and runs from
/// construction until stop() or destruction.
class WebServer {
public:
    /// `directives` go into nginx's server block, such as "location /p { return 204; }".
    explicit WebServer(std::string directives = {});

    std::filesystem::path root() const { return _folder / "root"; }
    /// Writes a file under root().
    void publish(std::string_view path, std::string_view content) const;

    /// `path` starts with "/".
    std::string url(std::string_view path = "/") const;
    std::string secureUrl(std::string_view path = "/") const;
    /// "127.0.0.1:PORT" of the HTTPS side.
    std::string secureHost() const;
    /// The self-signed certificate, for the setting `caFile`.
    std::filesystem::path certificate() const { return _folder / "certificate.pem"; }

    /// The path and query of every request answered so far, in order, restarts included.
    std::vector<std::string> requests() const;
    /// How many of them start with `prefix`.
    int requestCount(std::string_view prefix) const;

    /// Cuts every connection; new ones are refused until start().
    void stop();
    /// Runs again on the same ports.
    void start();
    /// Runs again on the same ports, with other directives.
    void restart(std::string directives);
    /// Keeps every connection, and accepts new ones, but sends nothing more until stop().
    void stall();

private:
    /// Bound but not listening, so that no other test can take the port while nginx is down.
    class ReservedPort {
    public:
        ReservedPort();
        ~ReservedPort();
        ReservedPort(const ReservedPort&) = delete;
        ReservedPort& operator=(const ReservedPort&) = delete;

        int number() const { return _number; }

    private:
        int _socket;
        int _number = 0;
    };

    bool answers() const;

    TempFolder _folder;
    std::string _directives;
    ReservedPort _port;
    ReservedPort _securePort;
    std::optional<Process> _process;
    bool _stalled = false;
};

}  // namespace test
