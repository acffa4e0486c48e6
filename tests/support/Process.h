#pragma once

#include <sys/types.h>

#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace test {

/// A program that runs beside the test, with no input. It is killed if it outlives this object or the test.
class Process {
public:
    /// The program is named by its path or found on PATH. Use "env" to change its environment.
    explicit Process(std::vector<std::string> arguments);
    ~Process();

    /// Blocks until a line of its output, after the one last returned, holds `text`. None when the program ends, or
    /// is silent for two minutes, first.
    std::optional<std::string> awaitLine(std::string_view text);

    /// Reads the output to its end and returns the exit status, or -1 when the program did not exit by itself.
    int wait();

    /// Blocks, reading its output, until the program has been stopped by a signal; false when it ends, or two
    /// minutes pass, first.
    bool awaitStop();

    void send(int signal) const;
    bool hasEnded() const;

    /// Sends a signal, then waits.
    int stop(int signal = SIGTERM);

    /// What has been read so far.
    const std::string& output() const { return _output; }
    std::string errors() const;

    /// The most memory that it held, once it has ended.
    double peakBytes() const { return _peakBytes; }

private:
    bool readMore(int patienceMs);

    TempFolder _folder;
    pid_t _id = 0;
    int _pipe = -1;
    std::string _output;
    std::size_t _lineStart = 0;
    double _peakBytes = 0;
};

/// An X server that nobody sees.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay() { stop(); }

    void stop() { _server.stop(); }

    /// The command, made to run on this display.
    std::vector<std::string> on(const std::vector<std::string>& command) const;

private:
    Process _server;
    std::string _name;
};

}  // namespace test
